/*
 * Tests RangeFormats, which collects RangeFormat entries that each set one property over a
 * CellRect and resolves the style of a single cell. Each entry carries a sequence number. Where
 * entries cover the same cell and property the higher sequence wins, while other properties set by
 * earlier entries stay. Edge border indices reach only the cells on that outer edge, and inside
 * indices reach the sides shared between cells of the range. nextBorderRow and borderSpans report
 * where visible borders lie, and entries setting no line do not count.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sheet/CellStyle.h"
#include "platform/sheet/Workbook.h"

namespace vm::platform::sheet {
namespace {

// The bordered sides of a cell as letters: "L", "T", "B", "R" in that order.
std::string sides(const CellStyle& style)
{
    std::string text;
    // The fixed order L, T, B, R is the order the expected strings use.
    const std::pair<Side, char> names[]
        = { { Side::Left, 'L' }, { Side::Top, 'T' }, { Side::Bottom, 'B' }, { Side::Right, 'R' } };
    for (const auto& [side, letter] : names) {
        // Only Continuous counts, so a Double border gives no letter, and tests that need it check
        // the style directly.
        if (style.border(side) == linestyle::Continuous)
            text += letter;
    }
    return text;
}

RangeFormat borderFormat(CellRect rect, int index, int lineStyle, uint64_t sequence)
{
    // Fields left out of the designated initialisers keep their defaults.
    return { .rect = rect,
        .property = RangeFormat::Property::Border,
        .value = lineStyle,
        .borderIndex = index,
        .sequence = sequence };
}

struct SidesCase {
    int32_t row, column;
    const char* sides;
};

// A 3 by 3 range B2:D4 and the cells around it.
void expectSides(RangeFormats& formats, std::initializer_list<SidesCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(sides(formats.resolve(c.row, c.column).style), c.sides) << "row " << c.row << " column " << c.column;
}

TEST(RangeBorders, EdgeIndicesReachTheCellsOnTheirEdge)
{
    RangeFormats formats;
    const CellRect rect { 2, 2, 4, 4 };
    uint64_t sequence = 0;
    // Each edge goes in its own entry, with sequences 1 to 4.
    for (int index : { border::EdgeLeft, border::EdgeTop, border::EdgeBottom, border::EdgeRight })
        formats.add(borderFormat(rect, index, linestyle::Continuous, ++sequence));
    // Corners get two sides, edge cells one, the centre 3,3 none, and the cells just outside none.
    expectSides(formats,
        { { 2, 2, "LT" }, { 2, 3, "T" }, { 2, 4, "TR" }, { 3, 2, "L" }, { 3, 3, "" }, { 3, 4, "R" }, { 4, 2, "LB" },
            { 4, 3, "B" }, { 4, 4, "BR" }, { 1, 2, "" }, { 5, 3, "" }, { 3, 1, "" }, { 3, 5, "" } });
}

TEST(RangeBorders, InsideIndicesReachTheSidesBetweenCellsOfTheRange)
{
    RangeFormats formats;
    const CellRect rect { 2, 2, 4, 4 };
    formats.add(borderFormat(rect, border::InsideVertical, linestyle::Continuous, 1));
    formats.add(borderFormat(rect, border::InsideHorizontal, linestyle::Continuous, 2));
    // InsideVertical gives R to a cell with a range cell on its right and L to one with a range
    // cell on its left, so column 3 gets both. InsideHorizontal does the same with B and T. The
    // range's outer edges stay bare.
    expectSides(formats,
        { { 2, 2, "BR" }, { 2, 3, "LBR" }, { 2, 4, "LB" }, { 3, 2, "TBR" }, { 3, 3, "LTBR" }, { 3, 4, "LTB" },
            { 4, 2, "TR" }, { 4, 3, "LTR" }, { 4, 4, "LT" }, { 1, 3, "" }, { 3, 5, "" } });
}

TEST(RangeBorders, ALaterSettingOverridesAnEarlierOneOnTheSameSide)
{
    RangeFormats formats;
    formats.add(borderFormat({ 1, 1, 1, 3 }, border::EdgeBottom, linestyle::Continuous, 1));
    formats.add(borderFormat({ 1, 2, 1, 2 }, border::EdgeBottom, linestyle::None, 2));
    formats.add(borderFormat({ 1, 3, 1, 3 }, border::EdgeBottom, linestyle::Double, 3));
    // B1's None removes the bottom border set by sequence 1. C1's Double shows no letter in sides,
    // so the next line checks its border itself.
    expectSides(formats, { { 1, 1, "B" }, { 1, 2, "" }, { 1, 3, "" } });
    EXPECT_EQ(formats.resolve(1, 3).style.border(Side::Bottom), linestyle::Double);
    EXPECT_EQ(formats.resolve(1, 2).style, CellStyle {}) << "a removed border leaves the default look";
}

TEST(RangeFormatsTest, LaterRangesWinPerPropertyAndKeepTheOthers)
{
    RangeFormats formats;
    formats.add({ .rect = { 1, 1, 10, 3 }, .property = RangeFormat::Property::Bold, .value = 1, .sequence = 1 });
    formats.add({ .rect = { 1, 1, 10, 3 }, .property = RangeFormat::Property::Font, .value = 4, .sequence = 2 });
    formats.add({ .rect = { 5, 2, 5, 2 }, .property = RangeFormat::Property::Bold, .value = 0, .sequence = 3 });
    formats.add(
        { .rect = { 1, 3, 10, 3 }, .property = RangeFormat::Property::NumberFormat, .value = 7, .sequence = 4 });
    formats.add({ .rect = { 2, 1, 2, 1 }, .property = RangeFormat::Property::Font, .value = 5, .sequence = 5 });

    struct Case {
        int32_t row, column;
        bool bold;
        int32_t font, numberFormat;
        uint64_t fontSequence;
    };
    // 1,1 takes bold from sequence 1 and font 4 from 2, and 2,1 takes font 5 from sequence 5. 5,2
    // has bold cleared by 3 yet keeps font 4, and 5,3 also takes number format 7. Cells outside
    // every range get the defaults: -1 and sequence 0.
    const Case cases[] = {
        { 1, 1, true, 4, -1, 2 },
        { 2, 1, true, 5, -1, 5 },
        { 5, 2, false, 4, -1, 2 },
        { 5, 3, true, 4, 7, 2 },
        { 11, 1, false, -1, -1, 0 },
        { 3, 4, false, -1, -1, 0 },
    };
    for (const auto& c : cases) {
        const auto resolved = formats.resolve(c.row, c.column);
        EXPECT_EQ(resolved.style.bold, c.bold) << c.row << "," << c.column;
        EXPECT_EQ(resolved.style.font, c.font) << c.row << "," << c.column;
        EXPECT_EQ(resolved.style.numberFormat, c.numberFormat) << c.row << "," << c.column;
        EXPECT_EQ(resolved.fontSequence, c.fontSequence) << c.row << "," << c.column;
    }
}

TEST(RangeFormatsTest, AFormatAddedAfterAResolveReachesTheSameRow)
{
    RangeFormats formats;
    formats.add({ .rect = { 1, 1, 1, 1 }, .property = RangeFormat::Property::Bold, .value = 1, .sequence = 1 });
    EXPECT_EQ(formats.resolve(1, 2).style.bold, false);
    formats.add({ .rect = { 1, 2, 1, 2 }, .property = RangeFormat::Property::Bold, .value = 1, .sequence = 2 });
    // The format added after the earlier resolve of row 1 must show up in the next resolve.
    EXPECT_EQ(formats.resolve(1, 2).style.bold, true);
}

TEST(RangeFormatsTest, BorderRowsAndSpansCoverOnlyVisibleBorders)
{
    RangeFormats formats;
    formats.add(borderFormat({ 3, 2, 4, 5 }, border::EdgeTop, linestyle::Continuous, 1));
    formats.add(borderFormat({ 4, 4, 6, 8 }, border::EdgeLeft, linestyle::Continuous, 2));
    formats.add(borderFormat({ 10, 1, 12, 9 }, border::EdgeLeft, linestyle::None, 3));
    formats.add({ .rect = { 20, 1, 20, 16384 }, .property = RangeFormat::Property::Bold, .value = 1, .sequence = 4 });

    struct RowCase {
        int32_t from, next;
    };
    // nextBorderRow gives the first row at or after from with a visible border, or 0 when there is
    // none. The top edge puts row 3 first, and the left edge reaches rows 4 to 6. The None edge
    // and the bold row don't count, so 7 gives 0.
    const RowCase rows[] = { { 1, 3 }, { 3, 3 }, { 5, 5 }, { 6, 6 }, { 7, 0 } };
    for (const auto& c : rows)
        EXPECT_EQ(formats.nextBorderRow(c.from), c.next) << c.from;

    using Spans = std::vector<std::pair<int32_t, int32_t>>;
    struct SpanCase {
        int32_t row;
        Spans spans;
    };
    // Spans are first and last columns. Row 4 expects one span 2–8 covering the columns of both
    // ranges, and row 6 only the left-edge range's 4–8. Row 11 (None) and row 20 (bold only) have
    // no spans.
    const SpanCase spans[] = {
        { 3, { { 2, 5 } } },
        { 4, { { 2, 8 } } },
        { 6, { { 4, 8 } } },
        { 11, {} },
        { 20, {} },
    };
    // got is reused across rows, so each call must leave only that row's spans in it.
    Spans got;
    for (const auto& c : spans) {
        formats.borderSpans(c.row, got);
        EXPECT_EQ(got, c.spans) << c.row;
    }
}

}  // namespace
}  // namespace vm::platform::sheet
