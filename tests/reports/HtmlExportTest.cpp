/*
 * Tests HTML_Export and HTML_Export_Salary called directly with a ColumnFormatList built by
 * Set_Repot_Format and a request struct. It checks each written file byte for byte against golden
 * files, or searches it for fragments. Page breaks depend on the browser page-setup store that
 * pageSetup writes, holding margins in inches and a text size. measureHtmlPage turns those values
 * into a usable height in twips for the A4 page in the asked orientation. The orientation is an
 * in-out string, the result is Written or NoColumns, and a failed run leaves an existing report as
 * it was.
 */
#include "reports/HtmlExport.h"
#include "reports/HtmlExportSalary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "platform/store/PageSetupValues.h"
#include "reports/HtmlExportPage.h"
#include "reports/MemoryRecordset.h"
#include "support/SpoolFixture.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {
namespace {

using automation::fromUtf8;
using automation::Variant;
namespace stdfs = std::filesystem;

/// One record of a format recordset with the grouped report's keys.
struct HtmlColumn {
    // Defaults give an 8-wide, left-aligned text column in Arial with no totals, groups or
    // blanking of repeated keys.
    std::u16string fNM;
    std::u16string fHeder;
    int32_t Sz = 8;
    std::u16string Dtyp = u"T";
    std::u16string Ali = u"L";
    std::u16string Lt = u"N";
    std::u16string AllPageTot = u"N";
    std::u16string GTot1;
    std::u16string GTot2;
    std::u16string Frmt;
    std::u16string FontNm = u"Arial";
    double fontsize = 0;
    std::u16string GroupHeader;
    std::u16string G_H_FontNm;
    double G_H_fontsize = 0;
    std::u16string DupPrintYN = u"N";
    std::u16string DupPrintField;
};

// Each row follows the field-name list passed to makeMemoryRecordset below; Spc, BoldGroup1 and
// BoldGroup2 are fixed at 0, "N" and "N".
ColumnFormatList loadHtmlFormat(const std::vector<HtmlColumn>& columns)
{
    std::vector<std::vector<automation::Variant>> rows;
    for (const auto& c : columns)
        rows.push_back({ c.fNM, c.fHeder, c.Sz, c.Dtyp, c.Ali, c.Lt, c.AllPageTot, c.GTot1, c.GTot2, c.Frmt,
            int32_t { 0 }, u"N", u"N", c.FontNm, c.fontsize, c.GroupHeader, c.G_H_FontNm, c.G_H_fontsize, c.DupPrintYN,
            c.DupPrintField });
    const auto rst
        = makeMemoryRecordset({ u"fNM", u"fHeder", u"Sz", u"Dtyp", u"Ali", u"Lt", u"AllPageTot", u"GTot1", u"GTot2",
                                  u"Frmt", u"Spc", u"BoldGroup1", u"BoldGroup2", u"FontNm", u"fontsize", u"GroupHeader",
                                  u"G_H_FontNm", u"G_H_fontsize", u"DupPrintYN", u"DupPrintField" },
            std::move(rows));
    ColumnFormatList list;
    Set_Repot_Format(list, *rst, settings::Edition::Current);
    return list;
}

std::string readHtml(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string htmlGolden(const std::string& name)
{
    // VM003_TEST_DATA is a macro giving the test data folder, and the golden pages sit in its html
    // subfolder.
    return readHtml(std::filesystem::path(VM003_TEST_DATA) / "html" / name);
}

// The browser's page setup for a test: margins in inches and the text size.
void pageSetup(const char16_t* top, const char16_t* bottom, const char16_t* textSize)
{
    // Values are stored as text, so a test can also store text that is not a number, as the margin
    // tests do.
    platform::store::writePageSetupValue(platform::store::pagesetup::MarginTop, top);
    platform::store::writePageSetupValue(platform::store::pagesetup::MarginBottom, bottom);
    platform::store::writePageSetupValue(platform::store::pagesetup::TextSize, textSize);
}

std::vector<HtmlColumn> tableColumns()
{
    // Amount is totalled for each Dept group (GTot1) and on each page (AllPageTot), and Dept uses
    // the data type X.
    return {
        { .fNM = u"Name", .fHeder = u"Name", .Sz = 10 },
        { .fNM = u"Dept", .fHeder = u"Dept", .Sz = 5, .Dtyp = u"X", .FontNm = u"Verdana" },
        { .fNM = u"Amount",
            .fHeder = u"Amount",
            .Sz = 8,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .AllPageTot = u"Y",
            .GTot1 = u"Dept",
            .Frmt = u"0.00" },
    };
}

std::shared_ptr<Recordset> tableData()
{
    // Dept A has two rows that mix an integer and a double, and its names contain & and < so the
    // escaping is exercised.
    return makeMemoryRecordset({ u"Dept", u"Name", u"Amount" },
        { { u"A", u"Asha & Co", int32_t { 10 } }, { u"A", u"Ravi <x>", 5.5 }, { u"B", u"Sam", int32_t { 2 } } });
}

HtmlExportRequest tableRequest(const stdfs::path& file)
{
    // Sets only the file, the first title, its alignment value and the title font; every other
    // request field keeps its default.
    return {
        .HTML_FileName = fromUtf8(file.string()), .Tital1 = u"SALES", .CenterHeder1Right2 = 1, .TFontNM1 = u"Georgia"
    };
}

TEST(HtmlExport, GroupsTotalsPageTotalsAndBreaksByteForByte)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // 16838 - 0 - (10.0125 + 0.5) x 1440 leaves 1700 twips for the rows.
    pageSetup(u"0", u"10.0125", u"2");
    auto formats = loadHtmlFormat(tableColumns());
    const stdfs::path file = spool.root() / "table.html";
    std::u16string orientation;
    const auto data = tableData();
    // Serial number 1 is passed. The export also stores the page-counter footer in the page-setup
    // store, which the last check reads back.
    EXPECT_EQ(HTML_Export(formats, *data, tableRequest(file), 1, orientation), HtmlExportResult::Written);
    EXPECT_EQ(readHtml(file), htmlGolden("table-groups.html"));
    EXPECT_EQ(orientation, u"P");
    EXPECT_EQ(platform::store::readPageSetupValue(platform::store::pagesetup::Footer), PageCounterFooter);
}

// The page says it is UTF-8; a name with an accented letter and a euro sign shows as
// written, and printer codes in the data do not reach the page.
TEST(HtmlExport, WritesUtf8WithoutControlCharacters)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    pageSetup(u"0", u"0", u"2");
    auto formats = loadHtmlFormat({ { .fNM = u"Name", .fHeder = u"Name", .Sz = 10 } });
    const stdfs::path file = spool.root() / "utf8.html";
    // "René €", bold on (ESC E), condensed on (SI).
    const std::u16string name = std::u16string(u"Ren\u00e9 \u20ac") + u'\x1b' + u'E' + u'\x0f';
    const auto data = makeMemoryRecordset({ u"Name" }, { { name } });
    std::u16string orientation;
    ASSERT_EQ(HTML_Export(formats, *data, tableRequest(file), 0, orientation), HtmlExportResult::Written);
    const std::string html = readHtml(file);
    EXPECT_TRUE(html.starts_with("<meta charset='utf-8'>\r\n")) << html;
    // The accented letter and the euro sign come out as UTF-8. The E from ESC E stays, because
    // only the control characters are dropped.
    EXPECT_NE(html.find(std::string("Ren\xc3\xa9 \xe2\x82\xac") + 'E'), std::string::npos) << html;
    for (const char control : { '\x1b', '\x0f' })
        EXPECT_EQ(html.find(control), std::string::npos) << int(control);
}

TEST(HtmlExport, AnEmptyFormatOnlyDeletesTheOldFile)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // With no columns the export only deletes the old file and returns NoColumns, before any page
    // is measured.
    auto formats = loadHtmlFormat({});
    const stdfs::path file = spool.root() / "old.html";
    std::ofstream(file) << "old";
    std::u16string orientation = u"L";
    const auto data = tableData();
    EXPECT_EQ(HTML_Export(formats, *data, tableRequest(file), 0, orientation), HtmlExportResult::NoColumns);
    EXPECT_FALSE(stdfs::exists(file));
    EXPECT_EQ(orientation, u"L") << "nothing was measured";
}

TEST(HtmlExport, TextSizesOutsideTheBrowsersRangeNeverBreakPages)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // Even though the bottom margin of 11 leaves little height, a text size of 7 means no
    // page-break-after is ever written.
    pageSetup(u"0", u"11", u"7");
    auto formats = loadHtmlFormat(tableColumns());
    const stdfs::path file = spool.root() / "table.html";
    std::u16string orientation;
    const auto data = tableData();
    HTML_Export(formats, *data, tableRequest(file), 1, orientation);
    const std::string html = readHtml(file);
    EXPECT_EQ(html.find("page-break-after"), std::string::npos);
    EXPECT_NE(html.find("width = ' 174'"), std::string::npos) << "w stays 6: (6 + 10 + 5 + 8) x 6";
}

TEST(HtmlExport, LandscapeOnlyWhenThePrinterStandsInPortrait)
{
    struct Case {
        const char* printerSettings;
        std::u16string asked;
        std::u16string given;
    };
    // "L" is kept only when the printer stands in portrait (orientation=1). A printer in
    // landscape, a lower-case "l" or an empty request all give "P".
    const Case cases[] = {
        { "orientation=1\n", u"L", u"L" },
        { "orientation=2\n", u"L", u"P" },
        { "orientation=1\n", u"l", u"P" },
        { "orientation=1\n", u"", u"P" },
    };
    for (const auto& c : cases) {
        test::SpoolFixture spool({ "Laser" });
        // Writes the spooled printer's settings file, which the export reads to learn the
        // printer's orientation.
        std::ofstream(spool.spool() / "Laser" / ".settings") << c.printerSettings;
        auto formats = loadHtmlFormat(tableColumns());
        std::u16string orientation = c.asked;
        const auto data = tableData();
        HTML_Export(formats, *data, tableRequest(spool.root() / "t.html"), 0, orientation);
        EXPECT_EQ(orientation, c.given) << c.printerSettings;
    }
}

TEST(HtmlExport, UsableHeightFollowsMarginsAndTheWayThePageIsUsed)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    pageSetup(u"1", u"0.5", u"2");
    platform::store::writePageSetupValue(platform::store::pagesetup::MarginLeft, u"0.25");
    platform::store::writePageSetupValue(platform::store::pagesetup::MarginRight, u"0.25");
    std::u16string orientation = u"L";
    // A4 across: 11906 - 0.25 x 1440 - (0.25 + 0.5) x 1440.
    EXPECT_DOUBLE_EQ(measureHtmlPage(0.5, orientation).usableHeightTwips, 10466);
    EXPECT_EQ(orientation, u"L");
    orientation = u"P";
    // A4 down: 16838 - 1 x 1440 - (0.5 + 0.25) x 1440.
    EXPECT_DOUBLE_EQ(measureHtmlPage(0.25, orientation).usableHeightTwips, 14318);
}

TEST(HtmlExport, AMarginThatIsNotANumberFailsBeforeTheFileIsWritten)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // "wide" cannot be read as a number, so measuring raises TypeMismatch and the file is never
    // created.
    platform::store::writePageSetupValue(platform::store::pagesetup::MarginTop, u"wide");
    auto formats = loadHtmlFormat(tableColumns());
    const stdfs::path file = spool.root() / "t.html";
    std::u16string orientation;
    const auto data = tableData();
    EXPECT_AUTOMATION_ERROR(
        HTML_Export(formats, *data, tableRequest(file), 0, orientation), automation::err::TypeMismatch);
    EXPECT_FALSE(stdfs::exists(file));
}

// Markup in the data must not reach the page as markup: the name of a customer such as
// "Smith & <b>Sons</b>" broke the table or added tags.
TEST(HtmlExport, DataIsEscapedInCellsAndGroupHeadings)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    pageSetup(u"0.75", u"0.75", u"2");
    struct Case {
        std::u16string dept;
        std::u16string name;
        const char* cell;
        const char* heading;
    };
    // Data text has &, <, > and " escaped, both in cells and in the bold group heading.
    const Case cases[] = {
        { u"R&D", u"<b>Sons</b>", "&lt;b&gt;Sons&lt;/b&gt;", "<b>R&amp;D</b></td>" },
        { u"\"Q\"", u"a&b", "a&amp;b", "<b>&quot;Q&quot;</b></td>" },
    };
    for (const auto& c : cases) {
        auto formats = loadHtmlFormat({ { .fNM = u"Name", .fHeder = u"<i>Name</i>", .Sz = 30 },
            { .fNM = u"Amount", .Sz = 8, .Dtyp = u"N", .GTot1 = u"Dept" } });
        const auto data = makeMemoryRecordset({ u"Dept", u"Name", u"Amount" }, { { c.dept, c.name, int32_t { 1 } } });
        const stdfs::path file = spool.root() / "escape.html";
        std::u16string orientation;
        HTML_Export(
            formats, *data, { .HTML_FileName = fromUtf8(file.string()), .Tital1 = u"<i>Report</i>" }, 0, orientation);
        const std::string html = readHtml(file);
        EXPECT_NE(html.find(c.cell), std::string::npos) << html;
        EXPECT_NE(html.find(c.heading), std::string::npos) << html;
        EXPECT_NE(html.find("<p><b><i>Report</i></b></p>"), std::string::npos) << "titles are the host's markup";
        EXPECT_NE(html.find("<b><i>Name</i></b>"), std::string::npos) << "headings are the host's markup";
    }
}

TEST(HtmlExport, PlainTitlesLeaveTheTableWidthAtZero)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    auto formats = loadHtmlFormat(tableColumns());
    const stdfs::path file = spool.root() / "plain.html";
    std::u16string orientation;
    const auto data = tableData();
    // Only a second title is given, and no title alignment, so the table width is written as 0 and
    // the title takes the default font Arial Narrow.
    HTML_Export(formats, *data, { .HTML_FileName = fromUtf8(file.string()), .Tital2 = u"T2" }, 0, orientation);
    const std::string html = readHtml(file);
    EXPECT_NE(html.find("<font face='Arial Narrow'>\r\n<p><b>T2</b></p>\r\n <table  width = ' 0' border='1'"),
        std::string::npos)
        << html;
}

// Rows whose duplicate key repeats leave the marked cells blank.
TEST(HtmlExport, RepeatedKeysBlankTheMarkedCells)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    auto formats = loadHtmlFormat(
        { { .fNM = u"Name", .Sz = 4, .DupPrintYN = u"Y", .DupPrintField = u"Name" }, { .fNM = u"Item", .Sz = 4 } });
    const auto data = makeMemoryRecordset({ u"Name", u"Item" }, { { u"Al", u"Pen" }, { u"Al", u"Ink" } });
    const stdfs::path file = spool.root() / "dup.html";
    std::u16string orientation;
    HTML_Export(formats, *data, { .HTML_FileName = fromUtf8(file.string()) }, 0, orientation);
    const std::string html = readHtml(file);
    // The second row's Name cell holds four spaces (Sz 4) and no font tag, because "Al" repeats
    // the key.
    EXPECT_NE(html.find("<tr>\r\n<td>&nbsp;&nbsp;<font face='Arial'>Al  &nbsp;</font></td>\r\n"
                        "<td>&nbsp;&nbsp;<font face='Arial'>Pen &nbsp;</font></td>\r\n</tr>\r\n"
                        "<tr>\r\n<td>&nbsp;&nbsp;    &nbsp;</td>\r\n"
                        "<td>&nbsp;&nbsp;<font face='Arial'>Ink &nbsp;</font></td>\r\n</tr>\r\n"),
        std::string::npos)
        << html;
}

std::vector<HtmlColumn> salaryColumns()
{
    // Dept has Sz 0 and serves as the group key. Name's group header begins with "<", an alignment
    // mark that the export cuts from the format, as a later check confirms. Basic and HRA share
    // the group header "Pay".
    return {
        { .fNM = u"Dept", .fHeder = u"Dept", .Sz = 0 },
        { .fNM = u"Name",
            .fHeder = u"Name",
            .Sz = 10,
            .FontNm = u"Arial unicode",
            .fontsize = 9,
            .GroupHeader = u"<Staff",
            .G_H_FontNm = u"Verdana",
            .G_H_fontsize = 10 },
        { .fNM = u"Basic",
            .fHeder = u"Basic",
            .Sz = 8,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .GTot1 = u"Dept",
            .Frmt = u"0",
            .GroupHeader = u"Pay",
            .G_H_FontNm = u"Verdana",
            .G_H_fontsize = 10 },
        { .fNM = u"HRA",
            .fHeder = u"HRA",
            .Sz = 8,
            .Dtyp = u"N",
            .Ali = u"R",
            .Lt = u"Y",
            .GTot1 = u"Dept",
            .Frmt = u"0",
            .fontsize = 8,
            .GroupHeader = u"Pay",
            .G_H_FontNm = u"Verdana",
            .G_H_fontsize = 10 },
    };
}

std::shared_ptr<Recordset> salaryData()
{
    return makeMemoryRecordset({ u"Dept", u"Name", u"Basic", u"HRA" },
        { { u"A", u"Al", int32_t { 100 }, int32_t { 10 } }, { u"A", u"Bo", int32_t { 200 }, int32_t { 20 } },
            { u"B", u"Cy", int32_t { 50 }, int32_t { 5 } } });
}

HtmlExportSalaryRequest salaryRequest(const stdfs::path& file)
{
    // Sets the options the golden page depends on: a page break on each group change, margins, a
    // double line under the last total and Unicode output.
    return { .HTML_FileName = fromUtf8(file.string()),
        .Tital1 = u"Pay>",
        .Tital2 = u"Al",
        .SrNo_FontName = u"Arial",
        .SrNo_FontSZ = 8,
        .CenterHeder1Right2 = 1,
        .TFontNM1 = u"Georgia",
        .ChrWidth = 7.126F,
        .Space_Numeric = u"&nbsp;",
        .Tital_FontSize = 14,
        .PageBrack_When_GroupChange = 1,
        .Top_margin = 1,
        .Left_margin = 1,
        .DoubleLine_LastTotal = 1,
        .Unicode_RPT = 1 };
}

TEST(HtmlExportSalary, StyleSheetGroupHeadingsSerialRestartAndUnicodeByteForByte)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    auto formats = loadHtmlFormat(salaryColumns());
    const stdfs::path file = spool.root() / "salary.html";
    std::u16string orientation;
    const auto data = salaryData();
    // Serial numbers start at 9.
    EXPECT_EQ(HTML_Export_Salary(formats, *data, salaryRequest(file), 9, orientation), HtmlExportResult::Written);
    EXPECT_EQ(readHtml(file), htmlGolden("salary.html"));
    EXPECT_EQ(orientation, u"P");
    EXPECT_EQ(formats.at(1).GroupHeader, u"Staff") << "the alignment mark is cut from the format";
    EXPECT_EQ(formats.at(1).G_H_FontNm, u"");
}

TEST(HtmlExportSalary, FixedRowHeightsAreWrittenAndCounted)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // 16838 - 0 - (11.01 + 0.25) x 1440 = 623.6 twips. The page starts with one row of
    // the text size (310), then rows count 320: 630 breaks after row 1, the next page
    // counts from the header height 0, so 320, 640 breaks after row 3 (310-twip rows
    // would have broken once, after row 2).
    pageSetup(u"0", u"11.01", u"2");
    auto formats = loadHtmlFormat({ { .fNM = u"Name", .fHeder = u"Name", .Sz = 10 } });
    const stdfs::path file = spool.root() / "fixed.html";
    std::u16string orientation;
    const auto data = makeMemoryRecordset({ u"Name" }, { { u"Al" }, { u"Bo" }, { u"Cy" } });
    auto request = salaryRequest(file);
    // Clears the titles and the top margin so that only the rows count toward the page height.
    request.Tital1 = request.Tital2 = u"";
    request.Top_margin = 0;
    request.FixRow_Height = 20;
    HTML_Export_Salary(formats, *data, request, 0, orientation);
    const std::string html = readHtml(file);
    size_t rows = 0;
    size_t breaks = 0;
    // Moves one past each match so that the same occurrence is never counted twice.
    for (size_t at = 0; (at = html.find("<tr valign=top height='20'>", at)) != std::string::npos; ++at)
        ++rows;
    for (size_t at = 0; (at = html.find("page-break-after", at)) != std::string::npos; ++at)
        ++breaks;
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(breaks, 2u);
    EXPECT_LT(html.find("page-break-after"), html.find(" Bo</td>")) << "the first break comes after row 1";
}

// A duplicate row takes no serial number.
TEST(HtmlExportSalary, RepeatedKeysBlankTheCellsAndSkipTheSerialNumber)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    auto formats = loadHtmlFormat(
        { { .fNM = u"Name", .Sz = 4, .DupPrintYN = u"Y", .DupPrintField = u"Name" }, { .fNM = u"Item", .Sz = 4 } });
    const auto data
        = makeMemoryRecordset({ u"Name", u"Item" }, { { u"Al", u"Pen" }, { u"Al", u"Ink" }, { u"Bo", u"Pad" } });
    const stdfs::path file = spool.root() / "dup.html";
    std::u16string orientation;
    HTML_Export_Salary(
        formats, *data, { .HTML_FileName = fromUtf8(file.string()), .Space_Numeric = u"~" }, 1, orientation);
    const std::string html = readHtml(file);
    // The duplicate row's Name cell is &nbsp; plus spaces with no class, and its serial cell holds
    // only the Space_Numeric "~". The next row then carries on at 2.
    EXPECT_NE(html.find("<tr>\r\n<td align='right'><Q class=srno>  1~</td>\r\n<td class=a0> Al</td>\r\n"
                        "<td class=a1> Pen</td>\r\n</tr>\r\n"
                        "<tr>\r\n<td align='right'><Q class=srno> ~</td>\r\n<td> &nbsp;     </td>\r\n"
                        "<td class=a1> Ink</td>\r\n</tr>\r\n"
                        "<tr>\r\n<td align='right'><Q class=srno>  2~</td>\r\n<td class=a0> Bo</td>\r\n"),
        std::string::npos)
        << html;
}

// An "&" in the data reached the grouped report raw and could start an entity.
TEST(HtmlExportSalary, DataIsEscapedAmpersandIncluded)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // Unlike HTML_Export, which passes column headings through as markup, this report escapes the
    // quotes in the heading A "B". Dept, with Sz 0, is the group key.
    auto formats = loadHtmlFormat({ { .fNM = u"Dept", .Sz = 0 }, { .fNM = u"Name", .fHeder = u"A \"B\"", .Sz = 20 },
        { .fNM = u"Amount", .Sz = 8, .Dtyp = u"N", .Ali = u"R", .GTot1 = u"Dept" } });
    const auto data = makeMemoryRecordset(
        { u"Dept", u"Name", u"Amount" }, { { u"R&D <x>", u"Smith & <b>Sons</b>", int32_t { 1 } } });
    const stdfs::path file = spool.root() / "escape.html";
    std::u16string orientation;
    HTML_Export_Salary(formats, *data, { .HTML_FileName = fromUtf8(file.string()) }, 0, orientation);
    const std::string html = readHtml(file);
    EXPECT_NE(html.find("<td class=a1> Smith &amp; &lt;b&gt;Sons&lt;/b&gt;</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>&nbsp;R&amp;D &lt;x&gt;</b></td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>A &quot;B&quot;</b>"), std::string::npos) << html;
}

// The old report was deleted before the new one could be made, so a run that failed
// left the user with no report at all.
TEST(HtmlExport, AFailedRunKeepsTheOldReport)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // The bad margin is stored once for both reports. Each run writes "old" again first, so the
    // two checks do not depend on each other.
    platform::store::writePageSetupValue(platform::store::pagesetup::MarginTop, u"wide");
    const stdfs::path file = spool.root() / "old.html";
    for (const bool salary : { false, true }) {
        std::ofstream(file) << "old";
        auto formats = loadHtmlFormat(tableColumns());
        std::u16string orientation;
        const auto data = tableData();
        try {
            if (salary)
                HTML_Export_Salary(formats, *data, salaryRequest(file), 0, orientation);
            else
                HTML_Export(formats, *data, tableRequest(file), 0, orientation);
            ADD_FAILURE() << "a margin that is not a number was taken";
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), automation::err::TypeMismatch);
        }
        EXPECT_EQ(readHtml(file), "old") << (salary ? "HTML_Export_Salary" : "HTML_Export");
    }
}

// The HTML reports once wrote no totals for a group whose key is an empty text (the
// text report did): one rule now, every group that had records gets its totals.
TEST(HtmlExport, AGroupWhoseKeyIsAnEmptyTextGetsItsOwnTotalInBothReports)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    const stdfs::path file = spool.root() / "groups.html";
    for (const bool salary : { false, true }) {
        // The two records keyed "" total 1 + 2 = 3, shown as "3.00", which must appear before the
        // Bee heading. Bee's 40.00 must appear twice after the heading: once as detail and once as
        // the group total.
        auto formats = loadHtmlFormat({ { .fNM = u"G", .fHeder = u"G", .Sz = 4 },
            { .fNM = u"V", .fHeder = u"V", .Sz = 8, .Dtyp = u"N", .Ali = u"R", .GTot1 = u"G", .Frmt = u"0.00" } });
        const auto data = makeMemoryRecordset(
            { u"G", u"V" }, { { u"", int32_t { 1 } }, { u"", int32_t { 2 } }, { u"Bee", int32_t { 40 } } });
        std::u16string orientation;
        if (salary)
            HTML_Export_Salary(formats, *data, salaryRequest(file), 0, orientation);
        else
            HTML_Export(formats, *data, tableRequest(file), 0, orientation);
        const std::string html = readHtml(file);
        const auto emptyGroupTotal = html.find("3.00");
        const auto beeHeading = html.find("Bee</b>");
        // Searches from the Bee heading, or from 0 when the heading is missing so that the
        // position stays valid; the ASSERT below reports the missing heading.
        const auto beeTotal = html.find("40.00", beeHeading == std::string::npos ? 0 : beeHeading);
        const char* report = salary ? "HTML_Export_Salary" : "HTML_Export";
        ASSERT_NE(emptyGroupTotal, std::string::npos) << report << ": no total for the empty key\n" << html;
        ASSERT_NE(beeHeading, std::string::npos) << report;
        EXPECT_LT(emptyGroupTotal, beeHeading) << report;
        EXPECT_NE(html.find("40.00", html.find("40.00", beeHeading) + 1), std::string::npos)
            << report << ": the detail and the group total of Bee";
        EXPECT_NE(beeTotal, std::string::npos) << report;
    }
}

}  // namespace
}  // namespace vm::reports
