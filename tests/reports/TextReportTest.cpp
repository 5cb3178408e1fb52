/*
 * Tests Text_Rpt directly. Set_Repot_Format first fills a ColumnFormatList from a format
 * recordset, built here from Column records through a memory recordset. Text_Rpt then writes the
 * data recordset as CRLF lines to TextFileName and updates the caller's serial number. The checks
 * cover golden files byte for byte, where page breaks fall, group, page and final totals, and cell
 * formatting by Dtyp and Frmt. They also check that failures raise an AutomationError or return
 * GroupFieldMissing, leave the old file, and leave no extra file. Running totals live in the
 * ColumnFormatList and carry over from one report to the next.
 */
#include "reports/TextReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/ui/HeadlessUi.h"
#include "reports/CsvRecordset.h"
#include "reports/MemoryRecordset.h"
#include "reports/ReportsTestSupport.h"
#include "reports/SqliteRecordset.h"
#include "support/TempRoot.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {
namespace {

using automation::fromUtf8;
using automation::Variant;
using settings::Edition;
namespace stdfs = std::filesystem;

// Bon and Boff are the two-byte sequences that the report writes around the page line and the
// column heading, as the empty-recordset test spells out.
const std::string Bon = "\x1b"
                        "E";
const std::string Boff = "\x1b"
                         "F";

// One record of the format recordset.
struct Column {
    // fNM names the data field the column prints; fHeder is its heading text.
    std::u16string fNM;
    std::u16string fHeder;
    // Sz is the column's printed width in characters. Cells longer than that are cut, and numbers
    // that do not fit become hashes.
    int32_t Sz = 8;
    // Dtyp: T for text, N for number, D for date. X prints nothing, as the cell tests show.
    std::u16string Dtyp = u"T";
    std::u16string Ali = u"L";
    // Lt 'Y' adds the column into totals, including the final total. AllPageTot 'Y' also prints
    // page totals.
    std::u16string Lt = u"N";
    std::u16string AllPageTot = u"N";
    // GTot1 and GTot2 name the data fields of the inner and outer groups.
    std::u16string GTot1;
    std::u16string GTot2;
    std::u16string Frmt;
    // Spc is the number of blanks after the column. The group layout's 6+1 + 3+1 + 7+0 gives its
    // 18-wide rule.
    int32_t Spc = 0;
    std::u16string BoldGroup1 = u"N";
    std::u16string BoldGroup2 = u"N";
    // With DupPrintYN 'Y', the cell is left blank when the DupPrintField value repeats the
    // previous record's.
    std::u16string DupPrintYN = u"N";
    std::u16string DupPrintField;
};

// Builds the format recordset with the field names the loader reads, fixing FontNm, and loads it
// for Edition::Current.
ColumnFormatList loadFormat(const std::vector<Column>& columns)
{
    std::vector<std::vector<Variant>> rows;
    for (const auto& c : columns)
        rows.push_back({ c.fNM, c.fHeder, c.Sz, c.Dtyp, c.Ali, c.Lt, c.AllPageTot, c.GTot1, c.GTot2, c.Frmt, c.Spc,
            c.BoldGroup1, c.BoldGroup2, u"Courier New", c.DupPrintYN, c.DupPrintField });
    const auto rst = makeMemoryRecordset(
        { u"fNM", u"fHeder", u"Sz", u"Dtyp", u"Ali", u"Lt", u"AllPageTot", u"GTot1", u"GTot2", u"Frmt", u"Spc",
            u"BoldGroup1", u"BoldGroup2", u"FontNm", u"DupPrintYN", u"DupPrintField" },
        std::move(rows));
    ColumnFormatList list;
    Set_Repot_Format(list, *rst, Edition::Current);
    return list;
}

std::string readFile(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string golden(const std::string& name)
{
    return readFile(stdfs::path(VM003_TEST_DATA) / "text-report" / name);
}

// Splits on CRLF and drops any text after the last CRLF. The form feed is followed by CRLF, so it
// shows up as a line "\f" of its own.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

// Runs the report into a file under the test's root and gives its bytes.
std::string report(
    ColumnFormatList& formats, Recordset& data, TextReportRequest request, int32_t& srno, const stdfs::path& folder)
{
    const stdfs::path file = folder / "report.prn";
    request.TextFileName = fromUtf8(file.string());
    EXPECT_EQ(
        Text_Rpt(formats, util::DOSEFONTcHR {}, data, request, srno, Edition::Current), TextReportResult::Written);
    return readFile(file);
}

std::vector<Column> exampleColumns()
{
    return {
        { .fNM = u"Name", .fHeder = u"Name", .Sz = 10, .Ali = u"L", .Spc = 2 },
        { .fNM = u"Amount", .fHeder = u"Amount", .Sz = 8, .Dtyp = u"N", .Ali = u"R", .Lt = u"Y", .Frmt = u"0.00" },
    };
}

std::shared_ptr<Recordset> exampleData()
{
    // Amount mixes a double and an int32, so both numeric kinds go through the same column.
    return makeMemoryRecordset({ u"Name", u"Amount" }, { { u"Apples", 12.5 }, { u"Pears", int32_t { 3 } } });
}

TEST(TextReport, ExampleByteForByte)
{
    test::TempRoot root;
    auto formats = loadFormat(exampleColumns());
    int32_t srno = 1;
    const auto data = exampleData();
    EXPECT_EQ(report(formats, *data, { .Tital5 = u"SALES", .MPLine = 60 }, srno, root.path()), golden("example.prn"));
    // Two records numbered from 1 hand back 3.
    EXPECT_EQ(srno, 3);
}

TEST(TextReport, RunningTotalsGrowAcrossReportsOfOneFormatLoad)
{
    test::TempRoot root;
    auto formats = loadFormat(exampleColumns());
    int32_t srno = 0;
    // The first report's final total is 12.5 + 3 = 15.50. The second adds the same records to the
    // totals still held in formats, giving 31.00. Each total is right-aligned over the 20
    // characters of 10 + 2 + 8.
    for (const char* finalTotal : { "               15.50", "               31.00" }) {
        const auto data = exampleData();
        const auto lines = linesOf(report(formats, *data, { .Tital5 = u"SALES", .MPLine = 60 }, srno, root.path()));
        ASSERT_GE(lines.size(), 3u);
        // The final total is third from last: a rule and the form-feed line follow it.
        EXPECT_EQ(lines[lines.size() - 3], finalTotal);
    }
    EXPECT_EQ(srno, 0) << "no serial column, the caller's number is left alone";
}

std::vector<Column> groupColumns()
{
    return {
        { .fNM = u"item", .fHeder = u"Item", .Sz = 6, .Spc = 1 },
        { .fNM = u"qty",
            .fHeder = u"Qty",
            .Sz = 3,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .GTot1 = u"Count+Customer",
            .GTot2 = u"Count+Region",
            .Spc = 1 },
        { .fNM = u"amount",
            .fHeder = u"Amount",
            .Sz = 7,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .GTot1 = u"Customer",
            .GTot2 = u"Region",
            .Frmt = u"0.00",
            .BoldGroup2 = u"Y" },
    };
}

// Pitch 96 and two titles, as in the command and member tests, so all of them compare against the
// same groups.prn.
const TextReportRequest groupRequest { .Tital1 = u"REGION SALES", .Tital2 = u"2024", .MPLine = 60, .C_80_96_136 = 96 };

TEST(TextReport, InnerAndOuterGroupsFromEverySource)
{
    test::TempRoot root;
    const stdfs::path database = root.path() / "sales.db";
    test::execSql(database,
        "CREATE TABLE sales(region TEXT, customer TEXT, item TEXT, qty INTEGER, amount REAL);"
        "INSERT INTO sales VALUES ('North','Asha','Pen',2,10.5),('North','Asha','Ink',1,4),"
        "('North','Ravi','Pad',3,7.25),('South','Ravi','Pen',1,5);"
        "CREATE TABLE format(fNM, fHeder, Sz, Dtyp, Ali, Lt, AllPageTot, GTot1, GTot2, Frmt, Spc, BoldGroup1,"
        " BoldGroup2, FontNm);"
        "INSERT INTO format VALUES ('item','Item',6,'T','L','N','N',NULL,NULL,NULL,1,'N','N','Courier New'),"
        "('qty','Qty',3,'N','R','Y','N','Count+Customer','Count+Region',NULL,1,'N','N','Courier New'),"
        "('amount','Amount',7,'N','R','Y','N','Customer','Region','0.00',0,'N','Y','Courier New');");
    const std::u16string db = fromUtf8(database.string());
    const std::string csvFolder = std::string(VM003_TEST_DATA) + "/text-report/";

    struct Source {
        const char* name;
        std::function<ColumnFormatList()> format;
        std::function<std::shared_ptr<Recordset>()> data;
    };
    const Source sources[] = {
        { "memory", [] { return loadFormat(groupColumns()); },
            [] {
                // The rows are already in group order, since the writer reads the records in the
                // order they are given.
                return makeMemoryRecordset({ u"region", u"customer", u"item", u"qty", u"amount" },
                    { { u"North", u"Asha", u"Pen", int32_t { 2 }, 10.5 },
                        { u"North", u"Asha", u"Ink", int32_t { 1 }, 4.0 },
                        { u"North", u"Ravi", u"Pad", int32_t { 3 }, 7.25 },
                        { u"South", u"Ravi", u"Pen", int32_t { 1 }, 5.0 } });
            } },
        { "SQLite",
            [&] {
                ColumnFormatList list;
                Set_Repot_Format(list, *openSqliteRecordset(db, u"SELECT * FROM format"), Edition::Current);
                return list;
            },
            [&] { return openSqliteRecordset(db, u"SELECT * FROM sales ORDER BY region, customer, rowid"); } },
        { "CSV",
            [&] {
                ColumnFormatList list;
                Set_Repot_Format(list, *openCsvRecordset(fromUtf8(csvFolder + "groups-format.csv")), Edition::Current);
                return list;
            },
            [&] { return openCsvRecordset(fromUtf8(csvFolder + "groups-data.csv")); } },
    };
    for (const auto& source : sources) {
        auto formats = source.format();
        const auto data = source.data();
        int32_t srno = 0;
        EXPECT_EQ(report(formats, *data, groupRequest, srno, root.path()), golden("groups.prn")) << source.name;
        // takeShown also clears the shown list, so each source is checked on its own.
        EXPECT_TRUE(platform::ui::headlessUi().takeShown().empty()) << source.name;
    }
}

TEST(TextReport, SerialNumbersAndCarriedPageTotalsOverCondensedPages)
{
    test::TempRoot root;
    auto formats = loadFormat({
        { .fNM = u"Name", .fHeder = u"Name", .Sz = 6, .Spc = 1 },
        { .fNM = u"Amount",
            .fHeder = u"Amount",
            .Sz = 7,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .AllPageTot = u"Y",
            .Frmt = u"0.00" },
    });
    const auto data = makeMemoryRecordset({ u"Name", u"Amount" },
        { { u"A", int32_t { 1 } }, { u"B", int32_t { 2 } }, { u"C", 3.5 }, { u"D", int32_t { 10 } }, { u"E", 0.25 } });
    // 9998 numbers the five records 9998 to 10002 across the four-digit boundary and hands back
    // 10003. MPLine 13 forces page breaks, so page totals are carried across pages.
    int32_t srno = 9998;
    EXPECT_EQ(report(formats, *data, { .Tital5 = u"LEDGER", .MPLine = 13, .C_80_96_136 = 136 }, srno, root.path()),
        golden("pages.prn"));
    EXPECT_EQ(srno, 10003);
}

TEST(TextReport, PageBreaksComeAfterTheDetailLineThatFillsThePage)
{
    test::TempRoot root;
    struct Case {
        int titles;
        bool pageTotals;
        uint8_t MPLine;
        size_t recordsOnFirstPage;
    };
    // The cases fit a break after the detail line that brings H + records to at least MPLine − 3,
    // or MPLine − 6 with page totals. H is 4 plus one line for each title. With four titles and
    // MPLine 9, 8 + 1 already passes 6.
    const Case cases[] = {
        { 3, false, 20, 10 },  // H = 7: the count reaches 17 with the 10th record
        { 3, true, 20, 7 },  // page totals reserve three more lines
        { 0, false, 20, 13 },  // H = 4
        { 4, false, 9, 1 },  // no room at all: one record a page
    };
    for (const auto& c : cases) {
        auto formats = loadFormat({ { .fNM = u"N",
            .fHeder = u"N",
            .Sz = 4,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .AllPageTot = c.pageTotals ? u"Y" : u"N" } });
        std::vector<std::vector<Variant>> rows;
        for (int32_t i = 1; i <= 30; ++i)
            rows.push_back({ i });
        const auto data = makeMemoryRecordset({ u"N" }, std::move(rows));
        TextReportRequest request { .MPLine = c.MPLine };
        std::u16string* titles[] = { &request.Tital1, &request.Tital2, &request.Tital3, &request.Tital4 };
        for (int i = 0; i < c.titles; ++i)
            *titles[i] = u"T";
        int32_t srno = 0;
        const std::string bytes = report(formats, *data, request, srno, root.path());
        // Only page 1 is looked at, up to its first form feed.
        const auto lines = linesOf(bytes.substr(0, bytes.find('\f')));
        // The last line of page 1 is a rule (after the page totals when they are on); the
        // detail lines are the numbers 1 .. n.
        const size_t footLines = c.pageTotals ? 3 : 1;
        ASSERT_GT(lines.size(), footLines) << c.MPLine;
        // The last detail line of page 1 is the number recordsOnFirstPage, right-aligned in a
        // width of 4.
        EXPECT_EQ(lines[lines.size() - footLines - 1],
            std::string(4 - std::to_string(c.recordsOnFirstPage).size(), ' ') + std::to_string(c.recordsOnFirstPage))
            << c.titles << " titles, MPLine " << int { c.MPLine };
    }
}

TEST(TextReport, AnEmptyRecordsetStillWritesHeaderInnerTotalsAndFinalTotals)
{
    test::TempRoot root;
    auto formats = loadFormat(groupColumns());
    const auto data = makeMemoryRecordset({ u"region", u"customer", u"item", u"qty", u"amount" }, {});
    int32_t srno = 0;
    const std::string rule(18, '-');
    // Even with no records, the report writes the page line, the heading between rules, an inner
    // total of 0 and 0.00 under dashes starting after the 7-character item column, the outer rule,
    // the final total, a rule and the form feed.
    const std::string expected = std::string(17, ' ') + "\r\n" + Bon + Boff + "    Page No # 0001\r\n" + rule + "\r\n"
        + Bon + "Item   Qty  Amount" + Boff + "\r\n" + rule + "\r\n"
        + "       -----------\r\n         0    0.00\r\n       -----------\r\n" + rule + "\r\n         0    0.00\r\n"
        + rule + "\r\n\f\r\n";
    EXPECT_EQ(report(formats, *data, { .MPLine = 60 }, srno, root.path()), expected);
}

TEST(TextReport, AGroupWhoseKeyIsAnEmptyTextGetsItsOwnTotal)
{
    test::TempRoot root;
    auto formats = loadFormat(
        { { .fNM = u"V", .fHeder = u"V", .Sz = 3, .Dtyp = u"N", .Ali = u"R", .Lt = u"Y", .GTot1 = u"G" } });
    const auto data = makeMemoryRecordset(
        { u"G", u"V" }, { { u"", int32_t { 1 } }, { u"", int32_t { 2 } }, { u"B", int32_t { 4 } } });
    int32_t srno = 0;
    const auto lines = linesOf(report(formats, *data, { .MPLine = 60 }, srno, root.path()));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
        (std::vector<std::string> {
            "", "  1", "  2", "---", "  3", "---", "B", "  4", "---", "  4", "---", "---", "  7", "---", "\f" }));
}

TEST(TextReport, CellsOfEachDataType)
{
    test::TempRoot root;
    struct Case {
        const char16_t* Dtyp;
        const char16_t* Frmt;
        Variant value;
        const char* line;
    };
    const Case cases[] = {
        { u"T", u"", Variant::null(), "           " },
        { u"T", u"0.00", 12.5, "       12.5" },
        { u"T", u"", u"  padded  ", "     padded" },
        { u"T", u"", u"far too long text", "o long text" },
        { u"N", u"0.00", Variant::null(), "       0.00" },
        { u"N", u"0.00", u"12abc", "      12.00" },
        { u"N", u"0.00", u"abc", "       0.00" },
        { u"N", u"0.00", u"1,234.5", "       1.00" },
        { u"N", u"#,##0.00", 1234.5, "   1,234.50" },
        { u"N", u"", 0.1, "        0.1" },
        { u"N", u"0.00", -0.0, "       0.00" },
        { u"N", u"0.00", Variant(int16_t { -7 }), "      -7.00" },
        { u"N", u"0.00", automation::Currency { 123456 }, "      12.35" },
        { u"D", u"dd-mmm-yyyy", automation::makeDate(2024, 3, 5), "05-Mar-2024" },
        { u"D", u"dd-mmm-yyyy", u"not a date", " not a date" },
        { u"D", u"", automation::makeDate(2024, 3, 5), " 05-03-2024" },
        { u"X", u"", u"hidden", "" },
        // Cut, a number too wide for its column showed a wrong amount.
        { u"N", u"#,##0.00", 123456789.5, "###########" },
        { u"N", u"0.00", -12345678.0, "###########" },
        { u"N", u"0.00", 12345678.0, "12345678.00" },
        // Control bytes in the data would drive the printer.
        { u"T", u"",
            u"A\x1b"
            "E\x0c"
            "B\x7f",
            "        AEB" },
        { u"D", u"", u"x\x0c", "          x" },
    };
    for (const auto& c : cases) {
        auto formats = loadFormat(
            { { .fNM = u"V", .fHeder = u"Value", .Sz = 11, .Dtyp = c.Dtyp, .Ali = u"R", .Frmt = c.Frmt } });
        const auto data = makeMemoryRecordset({ u"V" }, { { c.value } });
        int32_t srno = 0;
        const auto lines = linesOf(report(formats, *data, { .MPLine = 60 }, srno, root.path()));
        ASSERT_GT(lines.size(), 5u);
        EXPECT_EQ(lines[5], c.line) << automation::toUtf8(c.Dtyp) << " " << automation::toUtf8(c.Frmt);
    }
}

TEST(TextReport, NumbersAreTotalledAsTheLeadingNumberOfTheirText)
{
    test::TempRoot root;
    const Variant values[] = { 0.1 + 0.2, 1.0 / 3, 123456789.123456789, 1e-5, 1.5e300, -2.675, 9007199254740993.0,
        float { 0.1F }, int32_t { -42 }, u" 12.5 kg", true, automation::makeDate(2024, 3, 5) };
    for (const auto& value : values) {
        auto formats = loadFormat({ { .fNM = u"V", .fHeder = u"V", .Sz = 30, .Dtyp = u"N", .Ali = u"R", .Lt = u"Y" } });
        const auto data = makeMemoryRecordset({ u"V" }, { { value } });
        int32_t srno = 0;
        report(formats, *data, { .MPLine = 60 }, srno, root.path());
        // Each value adds to RunningTotal exactly what Val reads from its CStr text, so " 12.5 kg"
        // adds 12.5.
        EXPECT_EQ(formats.at(0).RunningTotal, automation::Val(automation::CStr(value)))
            << automation::toUtf8(automation::CStr(value));
    }
}

// A total wider than its column printed as its last digits (12,345.60 as "2,345.60").
TEST(TextReport, TotalsTooWideForTheirColumnFillItWithHashes)
{
    test::TempRoot root;
    auto formats = loadFormat({ { .fNM = u"Who", .fHeder = u"Who", .Sz = 4, .GTot1 = u"" },
        { .fNM = u"V",
            .fHeder = u"V",
            .Sz = 8,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .AllPageTot = u"Y",
            .GTot1 = u"Who",
            .Frmt = u"#,##0.00" } });
    // The two details of 6172.8 each fit in 8 characters as 6,172.80. Their total, 12,345.60,
    // needs 9 and must print as hashes, never cut to its last 8 characters.
    const auto data = makeMemoryRecordset({ u"Who", u"V" }, { { u"A", 6172.8 }, { u"A", 6172.8 } });
    int32_t srno = 0;
    const auto lines = linesOf(report(formats, *data, { .MPLine = 60 }, srno, root.path()));
    size_t hashes = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("2,345.60"), std::string::npos) << line;
        if (line.find("########") != std::string::npos)
            ++hashes;
    }
    EXPECT_GE(hashes, 2u) << "the group and final totals";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "A   6,172.80"), lines.end()) << "a detail that fits";
}

TEST(TextReport, ControlBytesInAGroupKeyStayOutOfTheHeading)
{
    test::TempRoot root;
    auto formats = loadFormat({ { .fNM = u"Who", .fHeder = u"Who", .Sz = 6, .GTot1 = u"Who" },
        { .fNM = u"V", .fHeder = u"V", .Sz = 8, .Dtyp = u"N", .Ali = u"R", .GTot1 = u"Who" } });
    const auto data = makeMemoryRecordset({ u"Who", u"V" }, { { u"Ra\x0cvi\x1b", 1.0 } });
    int32_t srno = 0;
    const std::string bytes = report(formats, *data, { .MPLine = 60 }, srno, root.path());
    // The control bytes are dropped from the group heading, which shows the key as Ravi on a line
    // of its own.
    EXPECT_NE(bytes.find("\r\nRavi\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Ra\x0c"), std::string::npos);
}

// Infinity from a database printed as 0.00 here, 0 in the workbook and raised Overflow
// in the HTML report: all three now raise Overflow.
TEST(TextReport, AnInfiniteNumberRaisesOverflowAndKeepsTheOldFile)
{
    test::TempRoot root;
    const stdfs::path file = root.path() / "report.prn";
    std::ofstream(file) << "old";
    auto formats = loadFormat({ { .fNM = u"V", .fHeder = u"V", .Sz = 8, .Dtyp = u"N", .Ali = u"R", .Lt = u"Y" } });
    for (const double value : { HUGE_VAL, -HUGE_VAL }) {
        const auto data = makeMemoryRecordset({ u"V" }, { { value } });
        int32_t srno = 0;
        TextReportRequest request { .MPLine = 60 };
        request.TextFileName = fromUtf8(file.string());
        try {
            Text_Rpt(formats, util::DOSEFONTcHR {}, *data, request, srno, Edition::Current);
            ADD_FAILURE() << value << " was printed";
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), automation::err::Overflow);
        }
        // The overflow is raised before the target is replaced, so the file still reads "old".
        EXPECT_EQ(readFile(file), "old");
    }
}

TEST(TextReport, RepeatedKeysLeaveMarkedCellsBlank)
{
    test::TempRoot root;
    auto formats = loadFormat({
        { .fNM = u"Bill", .fHeder = u"Bill", .Sz = 4, .DupPrintYN = u"Y", .DupPrintField = u"Bill" },
        { .fNM = u"Qty", .fHeder = u"Qty", .Sz = 3, .Dtyp = u"N", .Ali = u"R", .Lt = u"Y" },
    });
    const auto data = makeMemoryRecordset({ u"Bill", u"Qty" },
        { { u"B1", int32_t { 1 } }, { u"B1", int32_t { 2 } }, { u"B2", int32_t { 3 } }, { u"B2", int32_t { 4 } } });
    int32_t srno = 0;
    const auto lines = linesOf(report(formats, *data, { .MPLine = 60 }, srno, root.path()));
    ASSERT_GT(lines.size(), 11u);
    // Bill repeats in the second and fourth records, so those cells are blank. The final total is
    // 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 12),
        (std::vector<std::string> { "B1    1", "      2", "B2    3", "      4", "-------", "     10", "-------" }));
}

TEST(TextReport, AGroupFieldMissingFromTheDataShowsItsMessageAndWritesNothing)
{
    test::TempRoot root;
    struct Case {
        const char16_t* GTot1;
        const char16_t* GTot2;
        const char16_t* message;
    };
    const Case cases[] = {
        { u"Dept", u"", u" Please Check for RecordSet \r\nDept\r\n Not found " },
        { u"", u"Zone", u" Please Check for RecordSet \r\nZone\r\n Not found " },
        { u"Dept", u"Zone", u" Please Check for RecordSet \r\nDept\r\n Not found " },
    };
    const stdfs::path file = root.path() / "kept.prn";
    for (const auto& c : cases) {
        test::writeFile(file, "old");
        auto formats = loadFormat({ { .fNM = u"Name", .fHeder = u"Name", .GTot1 = c.GTot1, .GTot2 = c.GTot2 } });
        const auto data = makeMemoryRecordset({ u"Name" }, { { u"A" } });
        int32_t srno = 5;
        platform::ui::headlessUi().takeShown();
        // A group field absent from the data returns GroupFieldMissing after exactly one message
        // titled vm. When both fields are missing, the message names the GTot1 field. The file and
        // the serial number stay as they were.
        EXPECT_EQ(Text_Rpt(formats, util::DOSEFONTcHR {}, *data,
                      { .TextFileName = fromUtf8(file.string()), .MPLine = 60 }, srno, Edition::Intermediate),
            TextReportResult::GroupFieldMissing);
        const auto shown = platform::ui::headlessUi().takeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].prompt, c.message);
        EXPECT_EQ(shown[0].title, u"vm");
        EXPECT_EQ(readFile(file), "old");
        EXPECT_EQ(srno, 5);
    }
}

TEST(TextReport, AFailedReportLeavesTheOldFileAndNoTemporaryFile)
{
    test::TempRoot root;
    const stdfs::path folder = root.path() / "out";
    stdfs::create_directories(folder / "adir.prn");
    struct Case {
        const char* what;
        std::vector<Column> columns;
        std::vector<std::vector<Variant>> rows;
        std::u16string Tital5;
        int32_t Srno;
        stdfs::path target;
        int error;
    };
    const std::vector<Column> text { { .fNM = u"Name", .fHeder = u"Name" } };
    // The error numbers pair with the failures named in each case. The 24-character Tital5 is
    // wider than the single default 8-wide column. A serial starting at the int32 maximum would
    // pass the range with the first record.
    const Case cases[] = {
        { "field named by fNM missing", { { .fNM = u"Nope", .fHeder = u"Nope" } }, { { u"A" } }, u"", 0,
            folder / "r.prn", 3265 },
        { "Null in a date column", { { .fNM = u"Name", .fHeder = u"Day", .Dtyp = u"D" } }, { { Variant::null() } }, u"",
            0, folder / "r.prn", 94 },
        { "Tital5 wider than the heading", text, { { u"A" } }, u"A TITLE WIDER THAN EIGHT", 0, folder / "r.prn", 5 },
        { "serial number past the 32-bit range", text, { { u"A" } }, u"", std::numeric_limits<int32_t>::max(),
            folder / "r.prn", 6 },
        { "folder missing", text, { { u"A" } }, u"", 0, folder / "missing" / "r.prn", 76 },
        { "target is a folder", text, { { u"A" } }, u"", 0, folder / "adir.prn", 75 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(folder / "r.prn", "old");
        auto formats = loadFormat(c.columns);
        const auto data = makeMemoryRecordset({ u"Name" }, c.rows);
        int32_t srno = c.Srno;
        EXPECT_AUTOMATION_ERROR(Text_Rpt(formats, util::DOSEFONTcHR {}, *data,
                                    { .TextFileName = fromUtf8(c.target.string()), .Tital5 = c.Tital5, .MPLine = 60 },
                                    srno, Edition::Current),
            c.error);
        // Every failure leaves srno unchanged and r.prn reading "old".
        EXPECT_EQ(srno, c.Srno);
        EXPECT_EQ(readFile(folder / "r.prn"), "old");
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // Only the two entries created by the test may remain, so no temporary or partial file is
        // left in the folder.
        EXPECT_EQ(names, (std::vector<std::string> { "adir.prn", "r.prn" }));
    }
}

TEST(TextReport, BeforeTheFirstFormatLoadRaises9)
{
    test::TempRoot root;
    ColumnFormatList formats;
    const auto data = exampleData();
    int32_t srno = 0;
    // A list that Set_Repot_Format never filled raises 9, and the report file is not created.
    EXPECT_AUTOMATION_ERROR(
        Text_Rpt(formats, util::DOSEFONTcHR {}, *data,
            { .TextFileName = fromUtf8((root.path() / "r.prn").string()), .MPLine = 60 }, srno, Edition::Current),
        9);
    EXPECT_FALSE(stdfs::exists(root.path() / "r.prn"));
}

}  // namespace
}  // namespace vm::reports
