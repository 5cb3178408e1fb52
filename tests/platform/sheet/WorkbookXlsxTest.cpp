/*
 * Builds one sample workbook through the sheet API and saves it. It then reads the file back with
 * dumpWorkbook, an external reader that returns JSON, and compares cell values, types, fonts,
 * bold, number formats, borders, column widths and page setup with fixed expectations. The same
 * sample is built with its cell writes in forward and reversed order to show that write order does
 * not change the result. An evaluate mode has a spreadsheet application compute the formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "SheetTestSupport.h"
#include "automation/Conversions.h"
#include "automation/Variant.h"
#include "platform/sheet/Workbook.h"
#include "support/TempRoot.h"

// Workbooks saved by the model and read back with an independent reader
// (tests/support/xlsx_dump.py: openpyxl, and LibreOffice for computed values).
namespace vm::platform::sheet {
namespace {

namespace stdfs = std::filesystem;
using automation::Currency;
using automation::makeDate;
using automation::Variant;
using nlohmann::json;

// Column widths as a spreadsheet stores them: the width in characters rounded to whole
// pixels (7 to a character) plus 5 pixels of padding, in 1/256 of a character.
double storedWidth(double characters)
{
    // Worked example for 12 characters: 12 * 7 = 84, rounding gives 84, and 5 pixels of padding
    // make 89. Then 89 / 7 * 256 = 3254.86, floored to 3254, and 3254 / 256 = 12.7109375. For
    // 30.5, 213.5 + 0.5 floors to 214, plus 5 is 219, and 8009 / 256 = 31.28515625.
    const double pixels = std::floor(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7 * 256) / 256;
}

// Every value kind, fonts, bold, number formats, borders, formulas, widths and page
// setup. Cell values go through `order` (rows as given or reversed), the range formats
// after them, so that both orders must give the same workbook.
struct SampleCell {
    int32_t row, column;
    Variant value;
};

// One cell per value kind. Column B rows 4 to 6 feed the SUM at B7, and the evaluate test re-sums
// them from this list so expected and stored values cannot drift apart.
std::vector<SampleCell> sampleCells()
{
    return {
        { 1, 1, Variant(u"Title") },
        { 1, 2, Variant(u"=1+1") },
        { 1, 3, Variant(u"00123") },
        { 1, 4, Variant(u"1E5") },
        { 2, 1, Variant(uint8_t { 7 }) },
        { 2, 2, Variant(int16_t { -3 }) },
        { 2, 3, Variant(int32_t { 100000 }) },
        { 2, 4, Variant(1.5F) },
        { 2, 5, Variant(2.25) },
        { 2, 6, Variant(Currency { 123456789 }) },
        { 2, 7, Variant(true) },
        { 2, 8, Variant(false) },
        { 3, 1, Variant(makeDate(2024, 3, 5)) },
        { 3, 2, Variant(makeDate(2024, 3, 5, 13, 45, 30)) },
        { 3, 3, Variant() },
        { 3, 4, Variant::null() },
        { 3, 5, Variant(makeDate(1900, 1, 15)) },
        { 3, 6, Variant(automation::Date { 0.75 }) },
        { 4, 2, Variant(1.0) },
        { 5, 2, Variant(2.0) },
        { 6, 2, Variant(3.0) },
        { 9, 1, Variant(u"Total") },
    };
}

enum class RowOrder { AsGiven, Reversed };

// Range formats are applied after the cell writes and always in the same order, so only the
// cell-level writes vary between the two orders.
void buildSample(Workbook& book, RowOrder order)
{
    Worksheet& sheet = book.sheet(1);
    // Each write is stored as a closure so the whole list, including the per-cell font and the
    // R1C1 formulas, can be run in reverse. The sheet is captured by reference and each cell by
    // value, because the list from sampleCells() is a temporary.
    std::vector<std::function<void()>> cellWrites;
    for (const auto& cell : sampleCells())
        cellWrites.push_back([&sheet, cell] { sheet.setValue(cell.row, cell.column, cell.value); });
    cellWrites.push_back([&sheet] { sheet.setFontName(1, 1, u"Arial"); });
    cellWrites.push_back([&sheet] { sheet.setFormulaR1C1(7, 2, u"=SUM(R[-3]C:R[-1]C)"); });
    cellWrites.push_back([&sheet] { sheet.setFormulaR1C1(7, 3, u"=RC[-1]*2"); });
    cellWrites.push_back([&sheet] { sheet.setFormulaR1C1(7, 4, u"=\"R1C1 \"&RC[-2]"); });
    cellWrites.push_back([&sheet] { sheet.setFormulaR1C1(8, 2, u"=SUM(R[-0]C:R[-1]C)"); });
    // Text without a leading "=" is not a formula, and it is read back as a string cell.
    cellWrites.push_back([&sheet] { sheet.setFormulaR1C1(8, 3, u"no formula"); });
    if (order == RowOrder::Reversed)
        std::reverse(cellWrites.begin(), cellWrites.end());
    for (const auto& write : cellWrites)
        write();

    // This range font replaces the Arial set on A1 above, and the next line then overrides B1
    // alone, so A1 ends as Courier New and B1 as Arial Narrow.
    sheet.range(u"A1:H1").setFontName(u"Courier New");
    sheet.setFontName(1, 2, u"Arial Narrow");
    // The range runs far past the data, but the layout test expects bold only on row 3 cells that
    // exist already.
    sheet.range(u"A3:IV3").setBold(true);
    sheet.range(u"B4:B7").setNumberFormat(u"#,##0.00");
    sheet.range(u"A3").setNumberFormat(u"yyyy-mm-dd");
    // The corners are given bottom-right first. The outer edges plus both inside lines draw a full
    // grid over A9:C10.
    auto box = sheet.range(u"C10:A9");
    for (int index : { border::EdgeLeft, border::EdgeTop, border::EdgeBottom, border::EdgeRight, border::InsideVertical,
             border::InsideHorizontal })
        box.setBorderLineStyle(index, linestyle::Continuous);
    // Removing the left edge of B9:B10 clears only those cells' left side; A9 and A10 keep a thin
    // right edge.
    sheet.range(u"B9:B10").setBorderLineStyle(border::EdgeLeft, linestyle::None);
    sheet.range(u"C10").setBorderLineStyle(border::EdgeBottom, linestyle::Double);
    sheet.setColumnWidth(1, 12);
    sheet.setColumnWidth(3, 30.5);

    // Margins are given in points (the dump reports inches, so 36 points is 0.5), Orientation 2 is
    // read back as landscape, and "$1:$3" as "1:3".
    PageSetup& setup = sheet.pageSetup();
    setup.PaperSize = 9;
    setup.Orientation = 2;
    setup.TopMargin = 36;
    setup.BottomMargin = 54;
    setup.LeftMargin = 18;
    setup.RightMargin = 72;
    setup.FooterMargin = 28.8;
    setup.LeftFooter = u"Printed &D";
    setup.CenterFooter = u"Page &P of &N";
    setup.RightFooter = u"Sales";
    setup.PrintTitleRows = u"$1:$3";
}

class WorkbookXlsxTest : public ::testing::Test {
protected:
    // A fresh workbook per call, so both row orders start from the same empty state. A nonzero
    // reader status is recorded as a failure but the JSON is still returned, so callers assert
    // is_object before indexing it.
    json saveAndDump(RowOrder order, const char* name, bool evaluate = false)
    {
        auto book = Workbook::create();
        buildSample(*book, order);
        const stdfs::path path = m_root.path() / name;
        book->saveAs(path);
        const Dump dump = dumpWorkbook(path, evaluate);
        EXPECT_EQ(dump.status, 0) << "xlsx_dump.py failed on " << path << "; see its message above";
        return dump.json;
    }

    // Keyed by coordinate strings such as "B7"; the map orders them as strings, so "A10" sorts
    // before "A3".
    static std::map<std::string, json> cellsByCoordinate(const json& dump)
    {
        std::map<std::string, json> cells;
        for (const auto& cell : dump.at("cells"))
            cells[cell.at("coordinate").get<std::string>()] = cell;
        return cells;
    }

    test::TempRoot m_root;
};

// The writer's default font, which cells without a font of their own show.
constexpr const char* defaultFont = "Calibri";

// Text that looks like a formula or number stays type "s". Currency 123456789 reads back as
// 12345.6789. Dates get a default date or time format unless one was set, as A3's yyyy-mm-dd was.
// Date 0.75 becomes 18:00:00. Empty and null cells still exist as null numbers because the bold
// range reaches them. R[-0]C:R[-1]C at B8 becomes B8:B7.
TEST_F(WorkbookXlsxTest, CellsKeepTheirTypesValuesAndFormats)
{
    const json dump = saveAndDump(RowOrder::AsGiven, "sample.xlsx");
    ASSERT_TRUE(dump.is_object());
    const auto cells = cellsByCoordinate(dump);

    struct Case {
        const char* coordinate;
        json value;
        const char* type;
        const char* font;
        bool bold;
        const char* numberFormat;
    };
    const Case cases[] = {
        // Text stays text, even when it looks like a formula or a number.
        { "A1", "Title", "s", "Courier New", false, "General" },
        { "B1", "=1+1", "s", "Arial Narrow", false, "General" },
        { "C1", "00123", "s", "Courier New", false, "General" },
        { "D1", "1E5", "s", "Courier New", false, "General" },
        { "A2", 7, "n", defaultFont, false, "General" },
        { "B2", -3, "n", defaultFont, false, "General" },
        { "C2", 100000, "n", defaultFont, false, "General" },
        { "D2", 1.5, "n", defaultFont, false, "General" },
        { "E2", 2.25, "n", defaultFont, false, "General" },
        { "F2", 12345.6789, "n", defaultFont, false, "General" },
        { "G2", true, "b", defaultFont, false, "General" },
        { "H2", false, "b", defaultFont, false, "General" },
        { "A3", "2024-03-05T00:00:00", "d", defaultFont, true, "yyyy-mm-dd" },
        { "B3", "2024-03-05T13:45:30", "d", defaultFont, true, "dd-mmm-yyyy hh:mm:ss" },
        { "C3", nullptr, "n", defaultFont, true, "General" },
        { "D3", nullptr, "n", defaultFont, true, "General" },
        { "E3", "1900-01-15T00:00:00", "d", defaultFont, true, "dd-mmm-yyyy" },
        { "F3", "18:00:00", "d", defaultFont, true, "hh:mm:ss" },
        { "B4", 1, "n", defaultFont, false, "#,##0.00" },
        { "B7", "=SUM(B4:B6)", "f", defaultFont, false, "#,##0.00" },
        { "C7", "=B7*2", "f", defaultFont, false, "General" },
        { "D7", "=\"R1C1 \"&B7", "f", defaultFont, false, "General" },
        { "B8", "=SUM(B8:B7)", "f", defaultFont, false, "General" },
        { "C8", "no formula", "s", defaultFont, false, "General" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate);
        ASSERT_TRUE(cells.contains(c.coordinate));
        const json& cell = cells.at(c.coordinate);
        EXPECT_EQ(cell.at("value"), c.value);
        EXPECT_EQ(cell.at("data_type"), c.type);
        EXPECT_EQ(cell.at("font_name"), c.font);
        EXPECT_EQ(cell.at("bold"), c.bold);
        EXPECT_EQ(cell.at("number_format"), c.numberFormat);
    }
}

// Formatting never creates cells on its own here. Row 3 holds only A3 to F3 despite bold over
// A3:IV3, while the borders create B9 to C10, which were never given values. D9 and A11, just
// outside the box, must not appear.
TEST_F(WorkbookXlsxTest, FormatsAloneMakeCellsOnlyWhereABorderReaches)
{
    const json dump = saveAndDump(RowOrder::AsGiven, "sample.xlsx");
    ASSERT_TRUE(dump.is_object());
    const auto cells = cellsByCoordinate(dump);
    std::vector<std::string> row3;
    for (const auto& [coordinate, cell] : cells) {
        if (cell.at("row") == 3)
            row3.push_back(coordinate);
    }
    EXPECT_EQ(row3, (std::vector<std::string> { "A3", "B3", "C3", "D3", "E3", "F3" }))
        << "bold on A3:IV3 reaches only the cells that exist";

    struct Case {
        const char* coordinate;
        json left, top, right, bottom;
    };
    const Case cases[] = {
        { "A9", "thin", "thin", "thin", "thin" },
        { "B9", nullptr, "thin", "thin", "thin" },
        { "C9", "thin", "thin", "thin", "thin" },
        { "A10", "thin", "thin", "thin", "thin" },
        { "B10", nullptr, "thin", "thin", "thin" },
        { "C10", "thin", "thin", "thin", "double" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate);
        ASSERT_TRUE(cells.contains(c.coordinate));
        const json& borders = cells.at(c.coordinate).at("borders");
        EXPECT_EQ(borders.at("left"), c.left);
        EXPECT_EQ(borders.at("top"), c.top);
        EXPECT_EQ(borders.at("right"), c.right);
        EXPECT_EQ(borders.at("bottom"), c.bottom);
    }
    EXPECT_EQ(cells.at("B10").at("value"), nullptr);
    EXPECT_FALSE(cells.contains("D9"));
    EXPECT_FALSE(cells.contains("A11"));
}

TEST_F(WorkbookXlsxTest, ColumnWidthsAndPageSetupAreWritten)
{
    const json dump = saveAndDump(RowOrder::AsGiven, "sample.xlsx");
    ASSERT_TRUE(dump.is_object());
    // Only columns whose width was set appear, each at its stored rounded width.
    EXPECT_EQ(dump.at("column_widths"), (json { { "A", storedWidth(12) }, { "C", storedWidth(30.5) } }));
    const json& setup = dump.at("page_setup");
    EXPECT_EQ(setup.at("paper_size"), 9);
    EXPECT_EQ(setup.at("orientation"), "landscape");
    const json& margins = setup.at("margins_in");
    EXPECT_DOUBLE_EQ(margins.at("top").get<double>(), 36 / 72.0);
    EXPECT_DOUBLE_EQ(margins.at("bottom").get<double>(), 54 / 72.0);
    EXPECT_DOUBLE_EQ(margins.at("left").get<double>(), 18 / 72.0);
    EXPECT_DOUBLE_EQ(margins.at("right").get<double>(), 72 / 72.0);
    EXPECT_DOUBLE_EQ(margins.at("footer").get<double>(), 28.8 / 72.0);
    EXPECT_EQ(
        setup.at("footer"), (json { { "left", "Printed &D" }, { "center", "Page &P of &N" }, { "right", "Sales" } }));
    EXPECT_EQ(dump.at("print_title_rows"), "1:3");
}

// The full cell lists are compared, so any difference in values, formats or borders between the
// two write orders fails.
TEST_F(WorkbookXlsxTest, CellsWrittenOutOfRowOrderGiveTheSameWorkbook)
{
    const json inOrder = saveAndDump(RowOrder::AsGiven, "in-order.xlsx");
    const json reversed = saveAndDump(RowOrder::Reversed, "reversed.xlsx");
    ASSERT_TRUE(inOrder.is_object());
    ASSERT_TRUE(reversed.is_object());
    EXPECT_EQ(inOrder.at("cells"), reversed.at("cells"));
}

TEST_F(WorkbookXlsxTest, AnyExtensionGetsAWorkbookUnderExactlyThatName)
{
    const json xlsx = saveAndDump(RowOrder::AsGiven, "sample.xlsx");
    // The file keeps the mixed-case .XLS name exactly, and its contents match the .xlsx save.
    const json xls = saveAndDump(RowOrder::AsGiven, "Sample.XLS");
    ASSERT_TRUE(xls.is_object());
    EXPECT_TRUE(stdfs::is_regular_file(m_root.path() / "Sample.XLS"));
    EXPECT_EQ(xls.at("cells"), xlsx.at("cells"));
}

// The sample makes B4 to B6 sum to 6, so B7 must be 6, C7 must be 12 and D7 the text "R1C1 6".
TEST_F(WorkbookXlsxTest, FormulasComputeInASpreadsheetApplication)
{
    const json dump = saveAndDump(RowOrder::AsGiven, "evaluate.xlsx", /*evaluate=*/true);
    ASSERT_TRUE(dump.is_object()) << "xlsx_dump.py --evaluate needs LibreOffice (soffice)";
    const json& computed = dump.at("computed");
    double sum = 0;
    for (const auto& cell : sampleCells()) {
        if (cell.column == 2 && cell.row >= 4 && cell.row <= 6)
            sum += cell.value.doubleValue();
    }
    EXPECT_DOUBLE_EQ(computed.at("B7").get<double>(), sum);
    EXPECT_DOUBLE_EQ(computed.at("C7").get<double>(), 2 * sum);
    // The cast makes the expected text "6" instead of std::to_string's "6.000000".
    EXPECT_EQ(computed.at("D7"), "R1C1 " + std::to_string(static_cast<int>(sum)));
}

}  // namespace
}  // namespace vm::platform::sheet
