/*
 * Tests the Excel_Export and GetExcelCol members of server::Class1 end to end. Each export loads a
 * column format through Set_Repot_Format, builds the argument list with exportArgs and invokes
 * Excel_Export. It then reads the saved workbook back with test::dumpWorkbook as JSON of cells,
 * column widths and page setup. The headless UI records every dialog shown: the fixture clears it
 * before each test and fails any test that leaves a VM003 message behind. Fault cases check the
 * error number, that no file was written and that the mouse pointer was restored.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/ui/HeadlessUi.h"
#include "reports/MemoryRecordset.h"
#include "reports/RecordsetObject.h"
#include "server/Class1.h"
#include "support/ErrorOf.h"
#include "support/TempRoot.h"
#include "support/XlsxDump.h"

using vm::test::errorOf;
using namespace vm;
using namespace vm::automation;
using nlohmann::json;
using platform::ui::QueuedAnswer;
using platform::ui::ShownItem;
using settings::Edition;
namespace stdfs = std::filesystem;

namespace {

// Field names of the format recordset, in the order that each salesFormat row fills them. The two
// must stay in step, since FaultsWriteNothing edits rows by index (row 2 is Qty, entry 8 is Frmt,
// entry 0 is fNM).
const std::vector<std::u16string> formatFields { u"fNM", u"fHeder", u"Sz", u"Dtyp", u"Ali", u"Lt", u"GTot1", u"GTot2",
    u"Frmt", u"Spc", u"FontNm", u"DupPrintYN", u"DupPrintField", u"BoldGroup1", u"BoldGroup2", u"AllPageTot" };

// Name (text, 10 wide), Sold (date), Qty (number "0.00", totalled, Courier New) and
// Region (text that blanks its repeating key).
std::vector<std::vector<Variant>> salesFormat()
{
    // The value of Spc in every row.
    const int32_t none = 0;
    return {
        { u"Name", u"Customer", int32_t { 10 }, u"T", u"L", u"N", u"", u"", u"", none, u"Arial", u"N", u"", u"N", u"N",
            u"N" },
        { u"Sold", u"Sold on", int32_t { 11 }, u"D", u"L", u"N", u"", u"", u"dd/mm/yyyy", none, u"Arial", u"N", u"",
            u"N", u"N", u"N" },
        { u"Qty", u"Quantity", int32_t { 8 }, u"N", u"R", u"Y", u"", u"", u"0.00", none, u"Courier New", u"N", u"",
            u"N", u"N", u"N" },
        { u"Region", u"Region", int32_t { 6 }, u"T", u"L", u"N", u"", u"", u"", none, u"Arial", u"Y", u"Region", u"N",
            u"N", u"N" },
    };
}

std::shared_ptr<reports::Recordset> salesData(int records)
{
    std::vector<std::vector<Variant>> rows;
    const Variant names[] = { Variant(u"Asha & Co"), Variant(u"00123"), Variant(u"=1+1") };
    for (int i = 0; i < records; ++i)
        rows.push_back({ names[i % 3], makeDate(2024, 4, 5 + i), Variant(12.345 + i), Variant(u"North") });
    return reports::makeMemoryRecordset({ u"Name", u"Sold", u"Qty", u"Region" }, rows);
}

class WorkbookExport : public ::testing::Test {
protected:
    // Empties the record of shown items so that leftovers from earlier tests cannot trip the
    // TearDown check.
    void SetUp() override { platform::ui::headlessUi().takeShown(); }
    // A format that loads shows no message: every test starts from a complete list.
    void TearDown() override
    {
        for (const auto& item : platform::ui::headlessUi().takeShown())
            EXPECT_NE(item.title, u"VM003") << toUtf8(item.prompt);
    }

    // Without this load, Excel_Export raises SubscriptOutOfRange, as the unloaded case in
    // FaultsWriteNothing shows.
    std::unique_ptr<server::Class1> loaded(Edition edition, std::vector<std::vector<Variant>> format = salesFormat())
    {
        auto object = std::make_unique<server::Class1>(edition);
        std::vector<Variant> load { reports::recordsetVariant(reports::makeMemoryRecordset(formatFields, format)) };
        object->invoke(u"Set_Repot_Format", InvokeKind::Method, load);
        return object;
    }

    // The arguments of Excel_Export: two titles, landscape, footers, margins, Srno.
    std::vector<Variant> exportArgs(std::shared_ptr<reports::Recordset> data, const std::u16string& file, int32_t srno)
    {
        // Index 1 is the file name and index 15 is Srno; both are written back and read after the
        // call. Indexes 10, 13 and 14 (36, 18 and 9 points) come back as the top, left and footer
        // margins of 0.5, 0.25 and 0.125 inches. Index 16 is an empty title font that comes back
        // filled.
        return { reports::recordsetVariant(std::move(data)), file, u"SALES", u"April", u"", u"", u"", u"L", u"left",
            u"right", int16_t { 36 }, int16_t { 0 }, int16_t { -5 }, int16_t { 18 }, int16_t { 9 }, srno, u"",
            u"Verdana", u"", u"", u"" };
    }

    // Gives the UTF-16 path under the temporary root that the member takes.
    std::u16string path(const std::string& name) { return fromUtf8((root.path() / name).string()); }

    // Exports `records` sales rows through the current edition's member into `file` and
    // reads the workbook back (recalculated with `evaluate`).
    test::Dump exported(int records, const std::string& file, int32_t srno, bool evaluate = false)
    {
        // Uses a fresh Class1 for each export, so no state carries over between calls.
        auto object = loaded(Edition::Current);
        auto args = exportArgs(salesData(records), path(file), srno);
        object->invoke(u"Excel_Export", InvokeKind::Method, args);
        return test::dumpWorkbook(root.path() / file, evaluate);
    }

    test::TempRoot root;
};

}  // namespace

TEST_F(WorkbookExport, TitlesHeadingsTypedValuesAndSerials)
{
    auto object = loaded(Edition::Current);
    auto args = exportArgs(salesData(3), path("sales.xls"), 5);
    object->invoke(u"Excel_Export", InvokeKind::Method, args);
    EXPECT_EQ(args[15].longValue(), 8);  // 5 + three records
    // An empty first-title font is filled with the default Arial Narrow, while a font that was
    // given is kept.
    EXPECT_EQ(args[16].string(), u"Arial Narrow");
    EXPECT_EQ(args[17].string(), u"Verdana");

    const auto dump = test::dumpWorkbook(root.path() / "sales.xls");
    ASSERT_EQ(dump.status, 0);
    struct Case {
        const char* cell;
        json value;
        const char* type;
    };
    // With Srno 5 the serial column A runs 5, 6, 7 in rows 4 to 6, below two title rows and the
    // heading row. The data columns shift right by one, so Qty is in D and its total formula sits
    // in row 7.
    const Case cases[] = {
        { "A1", "SALES", "s" },
        { "A2", "April", "s" },
        { "A3", "#", "s" },
        { "B3", "Customer", "s" },
        { "E3", "Region", "s" },
        { "A4", 5, "n" },
        { "A6", 7, "n" },
        { "B4", "Asha & Co", "s" },
        { "B5", "00123", "s" },
        { "B6", "=1+1", "s" },  // text stays text
        { "C4", "05-Apr-2024", "s" },  // dates always dd-mmm-yyyy
        { "D4", 12.35, "n" },
        { "D5", 13.35, "n" },  // rounded as "0.00" shows it
        { "D7", "=SUM(D4:D6)", "f" },
    };
    for (const auto& c : cases) {
        const json cell = test::cellAt(dump.json, c.cell);
        ASSERT_FALSE(cell.is_null()) << c.cell;
        EXPECT_EQ(cell.at("value"), c.value) << c.cell;
        EXPECT_EQ(cell.at("data_type"), c.type) << c.cell;
    }
    EXPECT_EQ(test::cellAt(dump.json, "A1").at("font_name"), "Arial Narrow");
    EXPECT_EQ(test::cellAt(dump.json, "A2").at("font_name"), "Verdana");
    EXPECT_TRUE(test::cellAt(dump.json, "C3").at("bold"));
    EXPECT_FALSE(test::cellAt(dump.json, "C4").at("bold"));
    EXPECT_EQ(test::cellAt(dump.json, "D4").at("number_format"), "0.00");
    EXPECT_EQ(test::cellAt(dump.json, "D4").at("font_name"), "Courier New");
    EXPECT_EQ(test::cellAt(dump.json, "C4").at("number_format"), "General");  // a date column has no format
    EXPECT_EQ(test::cellAt(dump.json, "E4").at("font_name"), "Calibri");  // blanks its key: left alone
    // Sz × 1.2 characters (12 and 9.6); the file stores them with the cell padding of
    // about 0.7 characters.
    EXPECT_NEAR(dump.json.at("column_widths").at("B").get<double>(), 12.7, 0.05);
    EXPECT_NEAR(dump.json.at("column_widths").at("D").get<double>(), 10.3, 0.05);
}

TEST_F(WorkbookExport, BordersFromTheHeadingToTheTotalRow)
{
    const auto dump = exported(2, "borders.xlsx", 0);
    ASSERT_EQ(dump.status, 0);
    // No serial column: headings in row 3 from A, data in rows 4 and 5, totals in 6.
    for (const char* coordinate : { "A3", "D3", "B4", "D6", "A6" }) {
        const json cell = test::cellAt(dump.json, coordinate);
        ASSERT_FALSE(cell.is_null()) << coordinate;
        for (const char* side : { "left", "top", "right", "bottom" })
            EXPECT_EQ(cell.at("borders").at(side), "thin") << coordinate << " " << side;
    }
    // The title row above the heading has no border, and nothing is written past the last column.
    EXPECT_TRUE(test::cellAt(dump.json, "A2").at("borders").at("bottom").is_null());
    EXPECT_TRUE(test::cellAt(dump.json, "F4").is_null());
}

TEST_F(WorkbookExport, PageSetupAndPrintTitles)
{
    // The centre footer is filled in by the member, while the left and right footers come from the
    // arguments. Print title rows 1:3 repeat both titles and the heading on each page.
    const auto dump = exported(1, "setup.xlsx", 1);
    ASSERT_EQ(dump.status, 0);
    const json& setup = dump.json.at("page_setup");
    EXPECT_EQ(setup.at("paper_size"), 9);
    EXPECT_EQ(setup.at("orientation"), "landscape");
    EXPECT_DOUBLE_EQ(setup.at("margins_in").at("top").get<double>(), 0.5);  // 36 points
    EXPECT_DOUBLE_EQ(setup.at("margins_in").at("left").get<double>(), 0.25);  // 18 points
    EXPECT_DOUBLE_EQ(setup.at("margins_in").at("footer").get<double>(), 0.125);
    EXPECT_EQ(setup.at("footer").at("center"), "Page &P of &N");
    EXPECT_EQ(setup.at("footer").at("left"), "left");
    EXPECT_EQ(setup.at("footer").at("right"), "right");
    EXPECT_EQ(dump.json.at("print_title_rows"), "1:3");
}

TEST_F(WorkbookExport, TotalsEvaluateInASpreadsheet)
{
    // With no serial column Qty is in C, and four rows end at row 7, so the total is in C8.
    const auto dump = exported(4, "totals.xlsx", 0, /*evaluate=*/true);
    ASSERT_EQ(dump.status, 0) << "xlsx_dump.py --evaluate needs LibreOffice (libreoffice-calc-nogui)";
    EXPECT_EQ(test::cellAt(dump.json, "C8").at("value"), "=SUM(C4:C7)");
    // 12.35 + 13.35 + 14.35 + 15.35: the cells hold the rounded values.
    EXPECT_NEAR(dump.json.at("computed").at("C8").get<double>(), 55.4, 1e-9);
}

TEST_F(WorkbookExport, EmptyDataPutsTheTotalRightUnderTheHeading)
{
    const auto dump = exported(0, "empty.xlsx", 0);
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(test::cellAt(dump.json, "C4").at("value"), "=SUM(C4:C3)");  // R[-0]C:R[-1]C
}

TEST_F(WorkbookExport, NoFileNameAsksForOne)
{
    auto object = loaded(Edition::Current);
    // Queues the path that the headless Save dialog will return; the member writes it back into
    // args[1].
    QueuedAnswer chosen;
    chosen.kind = ShownItem::Kind::Save;
    chosen.path = path("chosen.xlsx");
    platform::ui::headlessUi().queue(chosen);
    auto args = exportArgs(salesData(1), u"", 0);
    object->invoke(u"Excel_Export", InvokeKind::Method, args);
    EXPECT_EQ(args[1].string(), path("chosen.xlsx"));
    EXPECT_TRUE(stdfs::exists(root.path() / "chosen.xlsx"));
    auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, u"Please Enter New Excel File");

    auto again = exportArgs(salesData(1), u"", 0);  // cancelled: nothing saved, the user told
    // No answer is queued this time, so the dialog counts as cancelled. shown[0] is the first
    // dialog and shown[1] the VM003 message; taking them here keeps the expected message away from
    // the TearDown check.
    object->invoke(u"Excel_Export", InvokeKind::Method, again);
    shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].prompt, u" Please Enter File Name ");
    EXPECT_EQ(shown[1].title, u"VM003");
    EXPECT_EQ(again[1].string(), u"");
}

TEST_F(WorkbookExport, IntermediateEditionSavesWhereItIsTold)
{
    // Intermediate formats the key column as well (Arial in D4 instead of the untouched Calibri).
    // Without a file name it raises 1004 and shows no dialog.
    auto object = loaded(Edition::Intermediate);
    auto args = exportArgs(salesData(2), path("vm.xlsx"), 0);
    object->invoke(u"Excel_Export", InvokeKind::Method, args);
    const auto dump = test::dumpWorkbook(root.path() / "vm.xlsx");
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(test::cellAt(dump.json, "D4").at("font_name"), "Arial");  // the key column is formatted too

    auto unnamed = exportArgs(salesData(1), u"", 0);
    EXPECT_EQ(errorOf([&] { object->invoke(u"Excel_Export", InvokeKind::Method, unnamed); }), 1004);
    EXPECT_TRUE(platform::ui::headlessUi().takeShown().empty());  // no dialog in this edition
}

TEST_F(WorkbookExport, FaultsWriteNothing)
{
    struct Case {
        const char* label;
        std::vector<std::vector<Variant>> format;
        std::shared_ptr<reports::Recordset> data;
        std::string file;
        int error;
    };
    // Each case breaks one input. Every case must raise its number, leave no file and put the
    // mouse pointer back to 0.
    auto badPattern = salesFormat();
    badPattern[2][8] = Variant(u"0.00 \"Cr\"");
    auto unknownField = salesFormat();
    unknownField[0][0] = Variant(u"Customer");
    // 256 copies of the Name row, plus the serial column that Srno 1 adds, give 257 columns.
    std::vector<std::vector<Variant>> tooWide(256, salesFormat()[0]);
    // Infinity was stored as 0, where the other reports raise Overflow.
    const auto infinite = reports::makeMemoryRecordset({ u"Name", u"Sold", u"Qty", u"Region" },
        { { Variant(u"A"), makeDate(2024, 4, 5), Variant(-HUGE_VAL), Variant(u"North") } });
    const Case cases[] = {
        { "an infinite quantity", salesFormat(), infinite, "infinite.xlsx", err::Overflow },
        { "a number format that is not a number", badPattern, salesData(1), "pattern.xlsx", err::TypeMismatch },
        { "a field the data lacks", unknownField, salesData(1), "field.xlsx", 3265 },
        { "a folder that does not exist", salesFormat(), salesData(1), "no/such/folder.xlsx", 1004 },
        { "more columns than a sheet", tooWide, salesData(1), "wide.xlsx", err::InvalidProcedureCall },
    };
    for (const auto& c : cases) {
        auto object = loaded(Edition::Current, c.format);
        auto args = exportArgs(c.data, path(c.file), 1);
        EXPECT_EQ(errorOf([&] { object->invoke(u"Excel_Export", InvokeKind::Method, args); }), c.error) << c.label;
        EXPECT_FALSE(stdfs::exists(root.path() / c.file)) << c.label;
        EXPECT_EQ(platform::ui::headlessUi().screenMousePointer(), 0) << c.label;  // no hourglass left behind
    }
    // A Class1 whose format was never set raises SubscriptOutOfRange instead of writing anything.
    server::Class1 unloaded(Edition::Current);
    auto args = exportArgs(salesData(1), path("unloaded.xlsx"), 0);
    EXPECT_EQ(errorOf([&] { unloaded.invoke(u"Excel_Export", InvokeKind::Method, args); }), err::SubscriptOutOfRange);
}

TEST_F(WorkbookExport, OfferedByTheEditionsWithRecordsetReports)
{
    // Edition First offers neither member. Every other edition answers GetExcelCol(53) with BA.
    for (const Edition edition : settings::allEditions) {
        server::Class1 object(edition);
        std::vector<Variant> col { int32_t { 53 } };
        if (edition == Edition::First) {
            EXPECT_EQ(errorOf([&] { object.invoke(u"GetExcelCol", InvokeKind::Method, col); }), err::UnknownMember);
            std::vector<Variant> none;
            EXPECT_EQ(errorOf([&] { object.invoke(u"Excel_Export", InvokeKind::Method, none); }), err::UnknownMember);
        } else {
            EXPECT_EQ(object.invoke(u"GetExcelCol", InvokeKind::Method, col).string(), u"BA");
        }
    }
}
