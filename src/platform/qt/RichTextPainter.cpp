/*
 * Draws the lines of a RichTextLayout with a QPainter and skips lines outside the painter's
 * visible area. Where the paint engine supports raster operations, it marks the selection by
 * inverting the selected rectangles with XOR. The overload that takes a RichText builds a
 * temporary layout on the painter's device and hands it to the layout-based paint. paintPage clips
 * to one page, moves the text origin there and turns the selection off. Each paint saves and
 * restores the painter, so the fonts, pens and composition modes set here do not reach the caller.
 */
#include "platform/qt/RichTextPainter.h"

#include <algorithm>

#include <QPaintEngine>
#include <QPainter>
#include <QString>

namespace vm::platform::qt {

namespace {

// The area of the painter's logical coordinates that can show anything.
QRectF visibleArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    // Maps the device's pixel rectangle back through the inverse of the combined transform, so the
    // area is in the same coordinates the lines are drawn in.
    QRectF area = painter.combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    return area;
}

// The selected part of one line; a selected line end shows about a space wide, so that
// a selection across lines is visible on empty lines too.
QRectF selectionOnLine(const RichTextLayout& layout, const RichTextLayout::Line& line, int32_t selStart,
                       int32_t selEnd)
{
    const int32_t lineEnd = line.start + line.length;
    const int32_t from = std::max(selStart, line.start);
    // The selection may run into the line break; `to` is capped at the end of the break, so a
    // selection that ends on a later line stops at this line.
    const int32_t to = std::min(selEnd, lineEnd + line.breakLength);
    if (from >= to)
        return {};
    const double left = layout.xOf(from);
    double right = layout.xOf(std::min(to, lineEnd));
    if (to > lineEnd)
        right += line.height / 2;
    return QRectF(left, line.top, right - left, line.height);
}

}  // namespace

// The low byte is red, the next byte green and the third blue, and higher bits are ignored.
// Example: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor toColor(int32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

void paint(QPainter& painter, const RichTextLayout& layout, int32_t selStart, int32_t selLength,
           const PaintOptions& options)
{
    const auto& lines = layout.lines();
    const int first = std::clamp(options.firstLine, 0, static_cast<int>(lines.size()) - 1);
    // Layout coordinates of line `first` moved to the origin.
    const QPointF shift = options.origin - QPointF(0, lines[first].top);
    const QRectF area = visibleArea(painter);
    // Without raster-op support no selection is drawn, because XOR is the only highlight this code
    // uses.
    const bool invert = options.drawSelection && selLength > 0 &&
                        painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);

    painter.save();
    for (int index = first; index < static_cast<int>(lines.size()); ++index) {
        const auto& line = lines[index];
        const double top = line.top + shift.y();
        // Line tops increase, so the first line below the visible area ends the loop, while lines
        // above it are only skipped.
        if (top > area.bottom())
            break;
        if (top + line.height < area.top())
            continue;
        const double baseline = top + line.ascent;
        layout.forEachSegment(index, [&](const RichTextLayout::Segment& segment) {
            painter.setFont(*segment.font);
            painter.setPen(toColor(segment.format.color));
            const auto units = std::u16string_view(layout.text()).substr(segment.start, segment.length);
            painter.drawText(QPointF(shift.x() + segment.x, baseline),
                             QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
        });
        if (invert) {
            const QRectF selected = selectionOnLine(layout, line, selStart, selStart + selLength);
            if (!selected.isEmpty()) {
                // XOR with white inverts the pixels already drawn, text included. The mode is
                // reset at once so that the next line's text is drawn normally.
                painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                painter.fillRect(selected.translated(shift), Qt::white);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        }
    }
    painter.restore();
}

void paint(QPainter& painter, const viewer::RichText& text, const PaintOptions& options)
{
    paint(painter, RichTextLayout(text, *painter.device()), text.selStart(), text.selLength(), options);
}

void paintPage(QPainter& painter, const viewer::RichText& text, const QRectF& pageRect)
{
    painter.save();
    // Intersects with any clip the caller already set; restore() drops the page clip again.
    painter.setClipRect(pageRect, Qt::IntersectClip);
    PaintOptions options;
    options.origin = pageRect.topLeft();
    options.drawSelection = false;
    paint(painter, text, options);
    painter.restore();
}

}  // namespace vm::platform::qt
