/*
 * Tests paint and paintPage by drawing a RichText into white 96-dpi images, then counting pixels
 * that match a colour test inside regions. columns derives those regions from a separate
 * RichTextLayout on the same text and image, so they line up with what the painter placed. The
 * tests cover per-run colour, selection inversion under drawSelection, fitting into a page box,
 * and placement by firstLine and origin.
 */
#include "frontend/qt/RichTextPainter.h"

#include <functional>

#include <QPainter>
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace vm::frontend::qt {
namespace {

using test::style;
using test::whiteImage;

// Matched by isDarkRed as red 128 with no green or blue.
constexpr int32_t darkRed = 128;

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match)
{
    int count = 0;
    // The area is clipped to the image, and its bottom and right are inclusive, as QRect keeps
    // them.
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool isDarkRed(QRgb pixel)
{
    return qRed(pixel) == 128 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}
bool isWhite(QRgb pixel)
{
    // The alpha byte is masked off, so only the colour channels count.
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}
bool isBlack(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0;
}

// The columns of units start .. end − 1 on line 0 of `text` laid out for `image`.
QRect columns(const richtext::RichText& text, const QImage& image, int32_t start, int32_t end)
{
    const RichTextLayout layout(text, image);
    // The right edge is one pixel left of xOf(end), because QRect's right is inclusive. For
    // example, xOf 0..40 gives columns 0..39.
    return QRect(QPoint(static_cast<int>(layout.xOf(start)), 0),
        QPoint(static_cast<int>(layout.xOf(end)) - 1, image.height() - 1));
}

TEST(RichTextPainter, DrawsEachRunInItsColourAndWeight)
{
    richtext::RichText text;
    text.setFontSize(20);
    text.setText(u"plain BOLD");
    // Units 6–9, "BOLD", become dark red bold at the same 20 points as the rest.
    style(text, 6, 4, darkRed, true, 20);
    QImage image = whiteImage(400, 60);
    {
        QPainter painter(&image);
        PaintOptions options;
        options.drawSelection = false;
        paint(painter, text, options);
    }
    const QRect plain = columns(text, image, 0, 5);
    const QRect bold = columns(text, image, 6, 10);
    EXPECT_GT(countPixels(image, bold, isDarkRed), 0);
    EXPECT_EQ(countPixels(image, plain, isDarkRed), 0);
    // The plain run must hold black ink and none of the dark red.
    EXPECT_GT(countPixels(image, plain, isBlack), 0);
}

TEST(RichTextPainter, InvertsTheSelectionOnlyWhenAsked)
{
    richtext::RichText text;
    text.setText(u"abc def");
    // The selection covers "def", units 4–6.
    text.setSelStart(4);
    text.setSelLength(3);
    for (const bool drawSelection : { false, true }) {
        QImage image = whiteImage(200, 40);
        {
            QPainter painter(&image);
            PaintOptions options;
            options.drawSelection = drawSelection;
            paint(painter, text, options);
        }
        QRect selected = columns(text, image, 4, 7);
        // Only rows 0–10 of the selected columns are counted. Inverted, most of them turn black;
        // not inverted, only glyph ink is black.
        selected.setBottom(10);
        const int black = countPixels(image, selected, isBlack);
        if (drawSelection)
            EXPECT_GT(black, selected.width() * selected.height() / 2);
        else
            EXPECT_LT(black, selected.width() * selected.height() / 4);
    }
}

TEST(RichTextPainter, PaintPageScalesATooWideTextIntoItsBox)
{
    richtext::RichText text;
    text.setText(u"XXXXXXXX\r\nXXXXXXXX\r\nXXXXXXXX");
    QImage image = whiteImage(300, 200);
    const RichTextLayout layout(text, image);
    const QRectF page(50, 40, layout.line(0).width / 2, layout.line(0).height);
    {
        QPainter painter(&image);
        paintPage(painter, text, page);
    }
    // The line, twice as wide as the box, is drawn at half its size inside it.
    const QRect inside = page.toAlignedRect();
    EXPECT_GT(countPixels(image, inside, [](QRgb pixel) { return !isWhite(pixel); }), 0);
    const int everywhere = countPixels(image, image.rect(), [](QRgb pixel) { return !isWhite(pixel); });
    EXPECT_EQ(countPixels(image, inside, [](QRgb pixel) { return !isWhite(pixel); }), everywhere);
}

TEST(RichTextPainter, FirstLineAndOriginPlaceTheText)
{
    richtext::RichText text;
    text.setText(u"\r\n\r\nXX");
    QImage image = whiteImage(200, 100);
    {
        QPainter painter(&image);
        PaintOptions options;
        options.firstLine = 2;
        options.origin = QPointF(100, 50);
        paint(painter, text, options);
    }
    const auto notWhite = [](QRgb pixel) { return !isWhite(pixel); };
    EXPECT_GT(countPixels(image, QRect(100, 50, 100, 50), notWhite), 0);
    // The left half and the top half of the image must stay white.
    EXPECT_EQ(countPixels(image, QRect(0, 0, 100, 100), notWhite), 0);
    EXPECT_EQ(countPixels(image, QRect(0, 0, 200, 50), notWhite), 0);
}

}  // namespace
}  // namespace vm::frontend::qt
