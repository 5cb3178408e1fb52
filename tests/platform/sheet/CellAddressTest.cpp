/*
 * Tests the A1 address helpers. parseA1Range turns a cell or range into a CellRect with its
 * corners sorted, columnName and a1Reference write addresses, checkCell bounds a cell to the
 * sheet, and parsePrintTitleRows reads a row span. Every malformed input must raise
 * ApplicationDefined (1004), and the range parser must quote the bad text in its description.
 * raisedBy runs a callable and reports what it raised, with number 0 when nothing was raised, as
 * the in-sheet checkCell cases expect.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Workbook.h"

namespace vm::platform::sheet {
namespace {

TEST(A1Address, ParsesCellsAndRangesWithCornersInAnyOrder)
{
    struct Case {
        const char16_t* address;
        CellRect rect;
    };
    // CellRect is ordered first row, first column, last row, last column. So B9:B3 gives {3, 2, 9,
    // 2} and C1:A2 gives {1, 1, 2, 3}.
    const Case cases[] = {
        { u"B4", { 4, 2, 4, 2 } },
        { u"$B$4", { 4, 2, 4, 2 } },
        { u"b4", { 4, 2, 4, 2 } },
        { u"$A1:B$2", { 1, 1, 2, 2 } },
        { u"A3:IV3", { 3, 1, 3, 256 } },
        { u"B9:B3", { 3, 2, 9, 2 } },
        { u"C1:A2", { 1, 1, 2, 3 } },
        { u"A1:XFD1048576", { 1, 1, MaxRows, MaxColumns } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseA1Range(c.address), c.rect) << automation::toUtf8(c.address);
}

TEST(A1Address, RejectsMalformedAddressesWith1004NamingThem)
{
    // Rejected inputs: empty, a column or row alone, row 0, a column past XFD, a row past 1048576,
    // a dangling colon, three corners, a list, surrounding spaces, four letters, a sign, a doubled
    // $, R1C1 style, and whole-column or whole-row ranges.
    const char16_t* cases[] = { u"", u"A", u"4", u"A0", u"XFE1", u"A1048577", u"A1:", u":A1", u"A1:B2:C3", u"A1,B2",
        u" A1", u"A1 ", u"AAAA1", u"A-1", u"$$A1", u"A12345678", u"R1C1", u"A:A", u"3:3" };
    for (const char16_t* address : cases) {
        const auto raised = raisedBy([&] { parseA1Range(address); });
        EXPECT_EQ(raised.number, sheeterr::ApplicationDefined) << automation::toUtf8(address);
        EXPECT_NE(raised.description.find("\"" + automation::toUtf8(address) + "\""), std::string::npos)
            << raised.description;
    }
}

TEST(A1Address, NamesColumns)
{
    struct Case {
        int32_t column;
        const char* name;
    };
    // Names use letters 1 to 26 with no zero digit. 27 is AA because 27 = 1×26 + 1, and 703 =
    // 1×676 + 1×26 + 1 is AAA.
    const Case cases[] = { { 1, "A" }, { 26, "Z" }, { 27, "AA" }, { 52, "AZ" }, { 53, "BA" }, { 256, "IV" },
        { 702, "ZZ" }, { 703, "AAA" }, { 16384, "XFD" } };
    for (const auto& c : cases)
        EXPECT_EQ(columnName(c.column), c.name) << c.column;
}

TEST(A1Address, ColumnNamesReadBackAsTheirColumns)
{
    // Every column up to MaxColumns must parse back from its own name.
    for (int32_t column = 1; column <= MaxColumns; ++column) {
        const std::string name = columnName(column) + "1";
        ASSERT_EQ(parseA1Range(automation::ascii(name)).firstColumn, column) << name;
    }
}

TEST(A1Address, WritesReferencesWithTheirAnchors)
{
    struct Case {
        Anchor row, column;
        const char* text;
    };
    const Case cases[] = {
        { Anchor::Relative, Anchor::Relative, "AB12" },
        { Anchor::Absolute, Anchor::Absolute, "$AB$12" },
        { Anchor::Relative, Anchor::Absolute, "$AB12" },
        { Anchor::Absolute, Anchor::Relative, "AB$12" },
    };
    // This is row 12, column 28 (AB). An Absolute axis gets a $ before its part, so a relative row
    // with an absolute column gives $AB12.
    for (const auto& c : cases)
        EXPECT_EQ(a1Reference(12, 28, c.row, c.column), c.text);
}

TEST(CellOnSheet, AcceptsTheSheetAndRaises1004OutsideIt)
{
    struct Case {
        long long row, column;
        int number;
    };
    // long long lets values beyond the sheet limits, and negative ones, be passed without
    // overflow.
    const Case cases[] = {
        { 1, 1, 0 },
        { MaxRows, MaxColumns, 0 },
        { 0, 1, sheeterr::ApplicationDefined },
        { 1, 0, sheeterr::ApplicationDefined },
        { -5, 3, sheeterr::ApplicationDefined },
        { MaxRows + 1LL, 1, sheeterr::ApplicationDefined },
        { 1, MaxColumns + 1LL, sheeterr::ApplicationDefined },
    };
    for (const auto& c : cases)
        EXPECT_EQ(raisedBy([&] { checkCell(c.row, c.column); }).number, c.number) << c.row << "," << c.column;
}

TEST(PrintTitleRows, ReadsRowRangesInEitherOrder)
{
    struct Case {
        const char16_t* rows;
        RowSpan span;
    };
    // The $ is optional, and reversed rows are sorted, so $5:$2 gives {2, 5}.
    const Case cases[] = {
        { u"$1:$3", { 1, 3 } },
        { u"1:3", { 1, 3 } },
        { u"$5:$2", { 2, 5 } },
        { u"$4:$4", { 4, 4 } },
        { u"$1:$1048576", { 1, MaxRows } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePrintTitleRows(c.rows), c.span) << automation::toUtf8(c.rows);
}

TEST(PrintTitleRows, RejectsWhatIsNotARowRange)
{
    // Rejected: a single row, a dangling colon, row 0, a row past the limit, the wrong separator,
    // R-style rows, cell ranges, a trailing space, and a doubled $.
    const char16_t* cases[]
        = { u"", u"$1", u"1:", u":3", u"$0:$3", u"$1:$1048577", u"1;3", u"R1:R3", u"$A$1:$D$3", u"$1:$3 ", u"$$1:$3" };
    for (const char16_t* rows : cases)
        EXPECT_EQ(raisedBy([&] { parsePrintTitleRows(rows); }).number, sheeterr::ApplicationDefined)
            << automation::toUtf8(rows);
}

}  // namespace
}  // namespace vm::platform::sheet
