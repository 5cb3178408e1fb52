#include "frontend/qt/PaperPainter.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "escp/RunGeometry.h"
#include "escp/Typefaces.h"
#include "frontend/qt/QtText.h"

namespace vm::frontend::qt {

namespace {

// Liberation Mono's advance is 0.6 of its size: at a size of 60 units (1/6 inch, 12
// points) a character is 36 units wide, 10 to the inch.
constexpr double AdvancePerSize = 0.6;

QFont faceFor(const escp::TextStyle& style, double size)
{
    const escp::FaceFamily wanted = escp::faceFamily(style.typeface);
    QFont font(QString::fromLatin1(wanted.family));
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    font.setBold(style.bold);
    font.setItalic(style.italic || wanted.italic);
    font.setKerning(false);
    return font;
}

// A character's advance for its size: a proportional family's capital M, as the PDF sets
// such a family at the pitch.
double advancePerSize(const escp::TextStyle& style, const QFont& font, double size)
{
    if (style.typeface == escp::PrinterFace || size <= 0)
        return AdvancePerSize;
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(QFontInfo(font).fixedPitch() ? QChar(u'0') : QChar(u'M'));
    return advance > 0 ? advance / size : AdvancePerSize;
}

void paintRun(QPainter& painter, const escp::TextRun& run)
{
    const escp::TextStyle& style = run.style;
    const escp::RunGeometry geometry = escp::runGeometry(run);
    const double size = geometry.size;
    const QFont font = faceFor(style, size);
    const double stretch = run.advance / (advancePerSize(style, font, size) * size);

    painter.save();
    painter.translate(run.x, geometry.baseline);
    painter.scale(stretch, 1.0);
    // Glyphs placed by us, one advance apart, without a text layout per run (twice as
    // fast); a run with a character the face lacks is laid out by Qt, which finds it in
    // another font.
    const QRawFont raw = QRawFont::fromFont(font);
    const QString text = toQString(run.text);
    const QList<quint32> indexes = raw.glyphIndexesForString(text);
    const double step = run.advance / stretch;
    const double strikeOffset = geometry.strikeOffset / stretch;
    if (indexes.size() == text.size() && !indexes.contains(0)) {
        QList<QPointF> positions;
        positions.reserve(indexes.size());
        for (qsizetype i = 0; i < indexes.size(); ++i)
            positions.append(QPointF(static_cast<double>(i) * step, 0));
        QGlyphRun glyphs;
        glyphs.setRawFont(raw);
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), glyphs);
        if (style.doubleStrike)
            painter.drawGlyphRun(QPointF(strikeOffset, 0), glyphs);
    } else {
        painter.setFont(font);
        painter.drawText(QPointF(0, 0), text);
        if (style.doubleStrike)
            painter.drawText(QPointF(strikeOffset, 0), text);
    }
    painter.restore();

    for (const escp::Bar& bar : geometry.lines)
        painter.fillRect(QRectF(bar.x, bar.y, bar.width, bar.height), Qt::black);
}

void paintImage(QPainter& painter, const escp::BitImage& image)
{
    QImage dots(image.columns, image.rows, QImage::Format_Mono);
    dots.setColorTable({ qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 255) });
    const int stride = (image.columns + 7) / 8;
    for (int row = 0; row < image.rows; ++row)
        std::copy_n(image.bits.begin() + row * stride, stride, dots.scanLine(row));
    const QRectF place(image.x, image.y, image.columns * double(escp::UnitsPerInch) / image.dotsPerInchX,
        image.rows * double(escp::UnitsPerInch) / image.dotsPerInchY);
    painter.drawImage(place, dots);
}

}  // namespace

void paintPaperPage(QPainter& painter, const escp::Page& page, const QRectF& target)
{
    if (page.width <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    const double scale = target.width() / page.width;
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    for (const escp::BitImage& image : page.images)
        paintImage(painter, image);
    for (const escp::BarCode& code : page.barCodes)
        for (const escp::Bar& bar : code.bars)
            painter.fillRect(QRectF(bar.x, bar.y, bar.width, bar.height), Qt::black);
    for (const escp::TextRun& run : page.runs)
        paintRun(painter, run);
    painter.restore();
}

}  // namespace vm::frontend::qt
