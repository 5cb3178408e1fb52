#include "frontend/qt/RichTextPainter.h"

#include <algorithm>

#include <QPaintEngine>
#include <QPainter>
#include <QString>

namespace vm::frontend::qt {

namespace {

// The area of the painter's logical coordinates that can show anything. The painter's
// transform ends in the device's pixels; a widget on a scaled screen (QT_SCALE_FACTOR)
// gives its size in its own pixels, which are larger, and an image in the device's.
QRectF visibleArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const double ratio = device->devType() == QInternal::Widget ? device->devicePixelRatio() : 1.0;
    QRectF area = painter.combinedTransform().inverted().mapRect(
        QRectF(0, 0, device->width() * ratio, device->height() * ratio));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    return area;
}

// The selected part of one line whose top is at `top`; a selected line end shows about a
// space wide, so that a selection across lines is visible on empty lines too.
QRectF selectionOnLine(
    const RichTextLayout& layout, const RichTextLayout::Line& line, double top, int32_t selStart, int32_t selEnd)
{
    const int32_t lineEnd = line.start + line.length;
    const int32_t from = std::max(selStart, line.start);
    const int32_t to = std::min(selEnd, lineEnd + line.breakLength);
    if (from >= to)
        return {};
    const double left = layout.xOf(from);
    double right = layout.xOf(std::min(to, lineEnd));
    if (to > lineEnd)
        right += line.height / 2;
    return QRectF(left, top, right - left, line.height);
}

}  // namespace

QColor toColor(int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void paint(
    QPainter& painter, const RichTextLayout& layout, int32_t selStart, int32_t selLength, const PaintOptions& options)
{
    const int lineCount = layout.lineCount();
    const int first = std::clamp(options.firstLine, 0, lineCount - 1);
    const QRectF area = visibleArea(painter);
    const bool invert
        = options.drawSelection && selLength > 0 && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);

    painter.save();
    // Only the lines from `first` down to the bottom of the area are laid out, and of
    // each only the part across the area.
    double top = options.origin.y();
    for (int index = first; index < lineCount && top <= area.bottom(); ++index) {
        const auto line = layout.line(index);
        const double lineTop = top;
        top += line.height;
        if (top < area.top())
            continue;
        const double baseline = lineTop + line.ascent;
        layout.forEachSegment(
            index,
            [&](const RichTextLayout::Segment& segment) {
                painter.setFont(*segment.font);
                painter.setPen(toColor(segment.format.color));
                const std::u16string units = layout.units(segment.start, segment.length);
                painter.drawText(QPointF(options.origin.x() + segment.x, baseline),
                    QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
            },
            area.left() - options.origin.x(), area.right() - options.origin.x());
        if (invert) {
            const QRectF selected = selectionOnLine(layout, line, lineTop, selStart, selStart + selLength);
            if (!selected.isEmpty()) {
                painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                painter.fillRect(selected.translated(options.origin.x(), 0), Qt::white);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        }
    }
    painter.restore();
}

void paint(QPainter& painter, const richtext::RichText& text, const PaintOptions& options)
{
    paint(painter, RichTextLayout(text, *painter.device()), text.selStart(), text.selLength(), options);
}

QSizeF contentSize(const RichTextLayout& layout)
{
    const int last = layout.lineCount() - 1;
    for (int index = 0; index <= last; ++index)
        layout.line(index);
    return QSizeF(layout.widestMeasured(), layout.top(last) + layout.line(last).height);
}

void paintPage(QPainter& painter, const richtext::RichText& text, const QRectF& pageRect)
{
    const RichTextLayout layout(text, *painter.device());
    // A page wider or longer than the printable area (a 136-column ledger on A4
    // portrait) is scaled down to fit: cut, it would lose figures.
    const QSizeF content = contentSize(layout);
    double scale = 1;
    if (content.width() > pageRect.width())
        scale = pageRect.width() / content.width();
    if (content.height() * scale > pageRect.height())
        scale = pageRect.height() / content.height();
    painter.save();
    painter.setClipRect(pageRect, Qt::IntersectClip);
    painter.translate(pageRect.topLeft());
    painter.scale(scale, scale);
    PaintOptions options;
    options.drawSelection = false;
    paint(painter, layout, text.selStart(), text.selLength(), options);
    painter.restore();
}

}  // namespace vm::frontend::qt
