/*
 * Tests RichTextLayout against the RichText model: where lines start, the width of control codes
 * and hidden sequences, line heights and tops, hit-testing between points and positions, caret
 * steps, and block-wise measurement of very long lines. Each test builds a LaidOut, which owns the
 * text, a 1×1 white image at 96 dpi and a layout made only on the first layout() call. Styles
 * applied before that call are therefore in place when the layout is constructed. Expected widths
 * come from widthOf, which lays out a separate unstyled text.
 */
#include "frontend/qt/RichTextLayout.h"

#include <optional>
#include <string>
#include <vector>

#include <QFontInfo>
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace vm::frontend::qt {
namespace {

using test::style;
using test::whiteImage;

// The colour of whiteImage's background; text in this colour is hidden, as the rendering hides
// sequences.
constexpr int32_t white = 0xFFFFFF;

// A text laid out on an image at 96 dpi; the layout reads both while it lives.
class LaidOut {
public:
    // Only fills the model; no layout exists until layout() is first called.
    explicit LaidOut(std::u16string units) { m_text.setText(std::move(units)); }
    richtext::RichText& text() { return m_text; }
    RichTextLayout& layout()
    {
        // Built once from the two members and reused. The optional is declared last, so it is
        // destroyed first, while the text and image it reads still exist.
        if (!m_layout)
            m_layout.emplace(m_text, m_image);
        return *m_layout;
    }

private:
    richtext::RichText m_text;
    QImage m_image = whiteImage(1, 1);
    std::optional<RichTextLayout> m_layout;
};

// A fresh, unstyled text in the default font, so its width is the reference for columns of plain
// units.
double widthOf(std::u16string units)
{
    LaidOut laid(std::move(units));
    return laid.layout().line(0).width;
}

// A form feed is not a break, and a trailing break opens an empty last line.
TEST(RichTextLayout, LinesEndAtCrLfLoneCrAndLoneLfAsInTheModel)
{
    struct Case {
        std::u16string text;
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        { u"", { 0 } },
        { u"abc", { 0 } },
        { u"a\r\nb", { 0, 3 } },
        { u"a\rb", { 0, 2 } },
        { u"a\nb", { 0, 2 } },
        { u"a\r\n", { 0, 3 } },
        { u"\n\r", { 0, 1, 2 } },
        { u"a\fb\r\n\r\nc", { 0, 5, 7 } },
    };
    for (const auto& c : cases) {
        LaidOut laid(c.text);
        const auto& layout = laid.layout();
        std::vector<int32_t> starts;
        for (int index = 0; index < layout.lineCount(); ++index)
            starts.push_back(layout.line(index).start);
        // The pointer difference is the case's index, which is printed on failure.
        EXPECT_EQ(starts, c.starts) << "case " << (&c - cases);
        // The model's own lineIndex must agree with the layout's line starts.
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(laid.text().lineIndex(static_cast<int32_t>(i)), starts[i]);
    }
}

TEST(RichTextLayout, CourierNewIsDrawnAsLiberationMono)
{
    LaidOut laid(u"a");
    QString family;
    laid.layout().forEachSegment(
        0, [&](const RichTextLayout::Segment& segment) { family = QFontInfo(*segment.font).family(); });
    EXPECT_EQ(family, QStringLiteral("Liberation Mono"));
}

TEST(RichTextLayout, ControlCharactersTakeNoWidth)
{
    const double plain = widthOf(u"ab");
    ASSERT_GT(plain, 0);
    // Form feed, tab, ESC, a leading SI with DEL and a trailing DC2, and U+0085. Each string must
    // be exactly as wide as "ab". The literals are split because a hex escape swallows following
    // hex digits such as 'b'.
    const std::u16string withControls[] = { u"a\fb", u"a\tb",
        u"a\x1b"
        u"b",
        u"\x0f"
        u"a\x7f"
        u"b\x12",
        u"a\x85"
        u"b" };
    for (const auto& text : withControls)
        EXPECT_DOUBLE_EQ(widthOf(text), plain) << "case " << (&text - withControls);
}

TEST(RichTextLayout, HiddenOnePointSequencesTakeAlmostNoWidth)
{
    // "AB" ESC E "CD" ESC F "E" with both sequences hidden as the rendering does.
    LaidOut laid(u"AB\x1b"
                 u"ECD\x1b"
                 u"FE");
    // Units 2–3 are ESC and 'E', and units 6–7 are ESC and 'F', all made white at 1 point. The ESC
    // adds nothing, but each one-point letter adds a sliver, hence more than "ABCDE" and less than
    // 3 pixels more.
    style(laid.text(), 2, 2, white, false, 1);
    style(laid.text(), 6, 2, white, false, 1);
    const double visible = widthOf(u"ABCDE");
    const double rendered = laid.layout().line(0).width;
    EXPECT_GT(rendered, visible);
    EXPECT_LT(rendered - visible, 3.0);
}

TEST(RichTextLayout, LongLinesNeverWrap)
{
    LaidOut laid(std::u16string(500, u'x'));
    // 500 units with no break must stay one line, however wide.
    ASSERT_EQ(laid.layout().lineCount(), 1);
    // Courier New is 0.6 em wide: 500 columns at 11.25 points are 4500 pixels at 96 dpi.
    EXPECT_NEAR(laid.layout().line(0).width, 4500, 50);
}

TEST(RichTextLayout, LineIsAsTallAsItsLargestFont)
{
    LaidOut laid(u"aB\r\nc\r\nB");
    style(laid.text(), 1, 1, 0, true, 20);
    style(laid.text(), 7, 1, 0, true, 20);
    const auto& layout = laid.layout();
    ASSERT_EQ(layout.lineCount(), 3);
    const double heights[] = { layout.line(0).height, layout.line(1).height, layout.line(2).height };
    EXPECT_GT(heights[0], heights[1] * 1.5);
    EXPECT_DOUBLE_EQ(heights[0], heights[2]);
    // Tops add up the heights of the lines above, starting at 0.
    EXPECT_DOUBLE_EQ(layout.top(1), heights[0]);
    EXPECT_DOUBLE_EQ(layout.top(2), heights[0] + heights[1]);
    EXPECT_DOUBLE_EQ(layout.top(0, 2), -(heights[0] + heights[1]));
}

TEST(RichTextLayout, PositionAtFindsTheCaretOfEveryPosition)
{
    // Units: a0 b1 CR2 LF3 c4 d5 e6 f7 CR8 g9 h10 LF11 i12 j13 CR14 LF15. "cd" is 20-point bold
    // and 'i' is 7-point, so the caret rectangles differ in height from line to line.
    LaidOut laid(u"ab\r\ncdef\rgh\nij\r\n");
    auto& text = laid.text();
    style(text, 4, 2, 128, true, 20);
    style(text, 12, 1, 0, false, 7);
    const auto& layout = laid.layout();
    // The loop also covers the end position 16; positions 3 and 15 are skipped.
    for (int32_t pos = 0; pos <= static_cast<int32_t>(text.text().size()); ++pos) {
        if (pos > 0 && text.text()[pos - 1] == u'\r' && pos < static_cast<int32_t>(text.text().size())
            && text.text()[pos] == u'\n')
            continue;  // between CR and LF is no caret position
        const QRectF caret = layout.caretRect(pos);
        // A point at the caret's left edge and vertical centre must map back to the same position.
        EXPECT_EQ(layout.positionAt(QPointF(caret.left(), caret.center().y())), pos);
    }
}

TEST(RichTextLayout, PositionAtClampsToTheLine)
{
    LaidOut laid(u"abc\r\nde");
    const auto& layout = laid.layout();
    struct Case {
        QPointF point;
        int32_t position;
    };
    const Case cases[] = {
        { { -50, 1 }, 0 },
        { { 5000, 1 }, 3 },
        { { 5000, 10000 }, 7 },
        { { -5, -100 }, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.positionAt(c.point), c.position) << c.point.x() << "," << c.point.y();
}

TEST(RichTextLayout, StepsTreatCrLfAndSurrogatePairsAsOne)
{
    LaidOut laid(u"a\r\nb\U0001F600c");
    const auto& layout = laid.layout();
    struct Case {
        int32_t from;
        int32_t next;
        int32_t previous;
    };
    // Units: a0 CR1 LF2 b3, a surrogate pair at 4–5, c6. Steps jump 1→3 and 4→6 in both
    // directions, and they stop at 0 and at 7.
    const Case cases[] = {
        { 0, 1, 0 },
        { 1, 3, 0 },
        { 3, 4, 1 },
        { 4, 6, 3 },
        { 6, 7, 4 },
        { 7, 7, 6 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout.nextPosition(c.from), c.next) << c.from;
        EXPECT_EQ(layout.previousPosition(c.from), c.previous) << c.from;
    }
}

// A line of many blocks, with a bold stretch and control codes across block boundaries.
std::u16string longLine(int32_t length)
{
    std::u16string units(static_cast<size_t>(length), u'x');
    // An ESC sits three units before each block boundary; with a block size B, at B−3, 2B−3, and
    // so on.
    for (int32_t at = RichTextLayout::blockUnits - 3; at < length; at += RichTextLayout::blockUnits)
        units[static_cast<size_t>(at)] = u'\x1b';
    return units;
}

TEST(RichTextLayout, LongLinesMeasureAlikeInEveryBlock)
{
    // Three full blocks and part of a fourth.
    const int32_t length = 3 * RichTextLayout::blockUnits + 100;
    LaidOut laid(longLine(length));
    // The bold stretch crosses the first block boundary at the default size. The checks below
    // expect the column width to stay unchanged.
    style(laid.text(), RichTextLayout::blockUnits - 10, 20, 0, true, 11.25);
    const auto& layout = laid.layout();
    const double column = widthOf(u"x");
    ASSERT_GT(column, 0);
    // The ESCs met so far, which take no width, so x at pos is (pos − controlsBefore) columns.
    int32_t controlsBefore = 0;
    for (int32_t pos = 0; pos <= length; ++pos) {
        const bool control = pos < length && laid.text().text()[static_cast<size_t>(pos)] == u'\x1b';
        // Samples are every 997th position, the first two units of each block, and the end. The
        // tolerance grows with pos to allow rounding that accumulates along the line.
        if (pos % 997 == 0 || pos % RichTextLayout::blockUnits < 2 || pos == length) {
            EXPECT_NEAR(layout.xOf(pos), (pos - controlsBefore) * column, 1e-6 * pos) << pos;
            // A control code shares its left edge with the unit after it, which it yields to.
            if (!control) {
                EXPECT_EQ(layout.positionAt(0, layout.xOf(pos) + 0.1), pos) << pos;
            }
        }
        if (control)
            ++controlsBefore;
    }
    // The line's width is the x of its end position.
    EXPECT_NEAR(layout.line(0).width, layout.xOf(length), 1e-6);
}

TEST(RichTextLayout, AFormatChangeMeasuresOnlyTheBlocksItReaches)
{
    const int32_t blocks = 10;
    LaidOut laid(longLine(blocks * RichTextLayout::blockUnits));
    const auto& layout = laid.layout();
    const double before = layout.line(0).width;
    // Laying out the line measures each of its ten blocks once.
    ASSERT_EQ(layout.blocksMeasured(), blocks);
    const int32_t start = 3 * RichTextLayout::blockUnits + 50;
    style(laid.text(), start, 10, 128, true, 20);
    // The range 3B+50 .. 3B+59 lies within the fourth block only.
    laid.layout().invalidate(start, 10);
    const auto line = layout.line(0);
    // Reading the line after invalidate measures one block again, not all ten, yet width and
    // height still reflect the larger bold run.
    EXPECT_EQ(layout.blocksMeasured(), blocks + 1);
    EXPECT_GT(line.width, before);
    EXPECT_GT(line.height, LaidOut(u"x").layout().line(0).height * 1.5);
}

TEST(RichTextLayout, SegmentsOfALongLineAreCutToTheAreaAsked)
{
    const int32_t length = 1'000'000;
    LaidOut laid(longLine(length));
    const auto& layout = laid.layout();
    // The x at the middle of a million-unit line; the layout must not need segments for everything
    // left of it.
    const double left = layout.xOf(length / 2);
    const double width = 800;
    int32_t first = -1;
    int32_t units = 0;
    layout.forEachSegment(
        0,
        [&](const RichTextLayout::Segment& segment) {
            if (first < 0)
                first = segment.start;
            units += segment.length;
        },
        left, left + width);
    // The first segment starts exactly at the left edge asked for, and the units visited cover
    // about 800 pixels' worth of columns, within two either way.
    EXPECT_EQ(first, length / 2);
    EXPECT_LE(units, static_cast<int32_t>(width / widthOf(u"x")) + 2);
    EXPECT_GE(units, static_cast<int32_t>(width / widthOf(u"x")) - 2);
}

}  // namespace
}  // namespace vm::frontend::qt
