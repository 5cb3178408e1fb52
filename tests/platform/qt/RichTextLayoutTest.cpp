/*
 * Tests RichTextLayout, which lays a viewer::RichText out into lines and font segments against a 1
 * by 1 white image. Line starts must agree with the model's lineIndex. Control characters take no
 * width and hidden one-point runs take little. Lines never wrap, and each line is as tall as its
 * tallest font. Caret positions must round-trip through caretRect and positionAt, and stepping
 * treats CR LF and surrogate pairs as single steps.
 */
#include "platform/qt/RichTextLayout.h"

#include <string>
#include <vector>

#include <QFontInfo>
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace vm::platform::qt {
namespace {

using test::style;
using test::whiteImage;

// White as a packed 24-bit colour, used to hide escape sequences.
constexpr int32_t white = 0xFFFFFF;

RichTextLayout layOut(const viewer::RichText& text)
{
    const QImage image = whiteImage(1, 1);
    return RichTextLayout(text, image);
}

RichTextLayout layOut(std::u16string units)
{
    viewer::RichText text;
    text.setText(std::move(units));
    return layOut(text);
}

TEST(RichTextLayout, LinesEndAtCrLfLoneCrAndLoneLfAsInTheModel)
{
    struct Case {
        std::u16string text;
        std::vector<int32_t> starts;
    };
    // A CR LF pair is one break and a lone CR or LF is one break each, so "\n\r" gives three
    // lines. A form feed is no break, so "a\fb\r\n\r\nc" starts lines at 0, 5 and 7.
    const Case cases[] = {
        {u"", {0}},
        {u"abc", {0}},
        {u"a\r\nb", {0, 3}},
        {u"a\rb", {0, 2}},
        {u"a\nb", {0, 2}},
        {u"a\r\n", {0, 3}},
        {u"\n\r", {0, 1, 2}},
        {u"a\fb\r\n\r\nc", {0, 5, 7}},
    };
    for (const auto& c : cases) {
        viewer::RichText model;
        model.setText(c.text);
        const auto layout = layOut(model);
        std::vector<int32_t> starts;
        for (const auto& line : layout.lines())
            starts.push_back(line.start);
        EXPECT_EQ(starts, c.starts) << "case " << (&c - cases);
        // Each layout line start must equal the model's own index for that line.
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(model.lineIndex(static_cast<int32_t>(i)), starts[i]);
    }
}

TEST(RichTextLayout, CourierNewIsDrawnAsLiberationMono)
{
    const auto layout = layOut(u"a");
    QString family;
    layout.forEachSegment(0, [&](const RichTextLayout::Segment& segment) {
        // The family of the font actually resolved for the segment, not the family that was
        // requested.
        family = QFontInfo(*segment.font).family();
    });
    EXPECT_EQ(family, QStringLiteral("Liberation Mono"));
}

TEST(RichTextLayout, ControlCharactersTakeNoWidth)
{
    // The width of plain "ab" is the baseline each control-laden text must match exactly.
    const double plain = layOut(u"ab").size().width();
    ASSERT_GT(plain, 0);
    // Covers form feed, tab, ESC, other C0 controls, DEL and the C1 character 0x85.
    const std::u16string withControls[] = {u"a\fb", u"a\tb", u"a\x1b" u"b", u"\x0f" u"a\x7f" u"b\x12", u"a\x85" u"b"};
    for (const auto& text : withControls)
        EXPECT_DOUBLE_EQ(layOut(text).size().width(), plain) << "case " << (&text - withControls);
}

TEST(RichTextLayout, HiddenOnePointSequencesTakeAlmostNoWidth)
{
    // "AB" ESC E "CD" ESC F "E" with both sequences hidden as the rendering does.
    viewer::RichText text;
    text.setText(u"AB\x1b" u"ECD\x1b" u"FE");
    // Positions 2 and 6, two units each, are the two escape sequences.
    style(text, 2, 2, white, false, 1);
    style(text, 6, 2, white, false, 1);
    const double visible = layOut(u"ABCDE").size().width();
    const double rendered = layOut(text).size().width();
    // The hidden sequences still take some width, but less than 3 pixels together.
    EXPECT_GT(rendered, visible);
    EXPECT_LT(rendered - visible, 3.0);
}

TEST(RichTextLayout, LongLinesNeverWrap)
{
    const auto layout = layOut(std::u16string(500, u'x'));
    ASSERT_EQ(layout.lines().size(), 1u);
    // Courier New is 0.6 em wide: 500 columns at 11.25 points are 4500 pixels at 96 dpi.
    EXPECT_NEAR(layout.size().width(), 4500, 50);
}

TEST(RichTextLayout, LineIsAsTallAsItsLargestFont)
{
    viewer::RichText text;
    text.setText(u"aB\r\nc\r\nB");
    style(text, 1, 1, 0, true, 20);
    style(text, 7, 1, 0, true, 20);
    const auto layout = layOut(text);
    const auto& lines = layout.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[0].height, lines[1].height * 1.5);
    EXPECT_DOUBLE_EQ(lines[0].height, lines[2].height);
    EXPECT_DOUBLE_EQ(lines[1].top, lines[0].height);
    EXPECT_DOUBLE_EQ(layout.size().height(), lines[0].height + lines[1].height + lines[2].height);
}

TEST(RichTextLayout, PositionAtFindsTheCaretOfEveryPosition)
{
    viewer::RichText text;
    text.setText(u"ab\r\ncdef\rgh\nij\r\n");
    style(text, 4, 2, 128, true, 20);
    style(text, 12, 1, 0, false, 7);
    const auto layout = layOut(text);
    // Every position is checked, including the end of the text.
    for (int32_t pos = 0; pos <= static_cast<int32_t>(text.text().size()); ++pos) {
        if (pos > 0 && text.text()[pos - 1] == u'\r' && pos < static_cast<int32_t>(text.text().size()) &&
            text.text()[pos] == u'\n')
            continue;  // between CR and LF is no caret position
        const QRectF caret = layout.caretRect(pos);
        // Aiming at the caret's left edge, halfway down, must give the same position back. The
        // size-20 and size-7 runs make lines of different heights.
        EXPECT_EQ(layout.positionAt(QPointF(caret.left(), caret.center().y())), pos);
    }
}

TEST(RichTextLayout, PositionAtClampsToTheLine)
{
    const auto layout = layOut(u"abc\r\nde");
    struct Case {
        QPointF point;
        int32_t position;
    };
    // A point left of a line gives its start, and right of it gives its end before the break: 3,
    // not 5. Below the last line gives the text end 7, and above the first gives 0.
    const Case cases[] = {
        {{-50, 1}, 0},
        {{5000, 1}, 3},
        {{5000, 10000}, 7},
        {{-5, -100}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.positionAt(c.point), c.position) << c.point.x() << "," << c.point.y();
}

TEST(RichTextLayout, StepsTreatCrLfAndSurrogatePairsAsOne)
{
    const auto layout = layOut(u"a\r\nb\U0001F600c");
    struct Case {
        int32_t from;
        int32_t next;
        int32_t previous;
    };
    // U+1F600 fills units 4 and 5, so next from 4 is 6 and previous from 6 is 4. The CR LF at 1
    // and 2 steps from 1 to 3 and back. At the ends, 7 has no next and 0 has no previous.
    const Case cases[] = {
        {0, 1, 0}, {1, 3, 0}, {3, 4, 1}, {4, 6, 3}, {6, 7, 4}, {7, 7, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout.nextPosition(c.from), c.next) << c.from;
        EXPECT_EQ(layout.previousPosition(c.from), c.previous) << c.from;
    }
}

}  // namespace
}  // namespace vm::platform::qt
