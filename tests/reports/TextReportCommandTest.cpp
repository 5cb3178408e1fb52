/*
 * Tests the command-line runner runReport for text, HTML and workbook reports. Each case fills
 * ReportOptions with a format source and a data source: CSV files from the test data folder, or an
 * SQLite database whose format table is read by formatSql. The runner gets string streams for
 * output and errors, and the case checks the exit code and the start of the error text. On success
 * the case compares the written file with a golden file or inspects it, and checks the single
 * "Wrote" line. On failure the case checks that no new output file was left and that an existing
 * one kept its content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/ReportCommand.h"
#include "reports/ReportsTestSupport.h"
#include "support/TempRoot.h"
#include "support/XlsxDump.h"

namespace {

namespace stdfs = std::filesystem;

// Reads the whole file as bytes. When the file cannot be opened, nothing is inserted and the
// result is empty.
std::string readFile(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// VM003_TEST_DATA is supplied at build time. The trailing slash lets file names be appended
// directly.
const std::string data = std::string(VM003_TEST_DATA) + "/text-report/";

// A database of two customers and their amounts, with a format of the two columns (the
// amount totalled), as the options of a `kind` report read them.
vm::cli::ReportOptions customerAmounts(
    const vm::test::TempRoot& root, vm::cli::ReportKind kind, const std::string& secondCustomer)
{
    const std::string db = (root.path() / "sales.db").string();
    // secondCustomer is spliced into an SQL string literal unquoted, so callers pass plain values
    // such as <Ravi> or 007. In the format table only amount has Lt 'Y' and format '0.00', so its
    // total is 10.5 + 4 = 14.50.
    vm::test::execSql(db,
        ("CREATE TABLE sales(customer TEXT, amount REAL);"
         "INSERT INTO sales VALUES ('Mehta & Sons',10.5),('"
            + secondCustomer
            + "',4);"
              "CREATE TABLE format(fNM, fHeder, Sz, Dtyp, Ali, Lt, AllPageTot, GTot1, GTot2, Frmt, Spc, BoldGroup1,"
              " BoldGroup2, FontNm);"
              "INSERT INTO format VALUES ('customer','Customer',20,'T','L','N','N',NULL,NULL,NULL,1,'N','N','Arial'),"
              "('amount','Amount',8,'N','R','Y','N',NULL,NULL,'0.00',0,'N','N','Arial');")
            .c_str());
    // The same database file serves as both format and data, each read through its own query.
    vm::cli::ReportOptions options;
    options.kind = kind;
    options.format = db;
    options.formatSql = "SELECT * FROM format";
    options.data = db;
    options.sql = "SELECT * FROM sales";
    return options;
}

TEST(TextReportCommand, WritesTheReportOrSaysWhyNot)
{
    vm::test::TempRoot root;
    const std::string db = (root.path() / "sales.db").string();
    vm::test::execSql(db,
        "CREATE TABLE sales(region TEXT, customer TEXT, item TEXT, qty INTEGER, amount REAL);"
        "INSERT INTO sales VALUES ('North','Asha','Pen',2,10.5),('North','Asha','Ink',1,4),"
        "('North','Ravi','Pad',3,7.25),('South','Ravi','Pen',1,5);"
        "CREATE TABLE format(fNM, fHeder, Sz, Dtyp, Ali, Lt, AllPageTot, GTot1, GTot2, Frmt, Spc, BoldGroup1,"
        " BoldGroup2, FontNm);"
        "INSERT INTO format VALUES ('item','Item',6,'T','L','N','N',NULL,NULL,NULL,1,'N','N','Courier New'),"
        "('qty','Qty',3,'N','R','Y','N','Count+Customer','Count+Region',NULL,1,'N','N','Courier New'),"
        "('amount','Amount',7,'N','R','Y','N','Customer','Region','0.00',0,'N','Y','Courier New');");
    const std::string out = (root.path() / "report.prn").string();
    // Every successful case, whatever its sources, must write exactly the bytes of groups.prn, so
    // the CSV files and the SQLite tables describe the same report.
    const std::string golden = readFile(data + "groups.prn");

    struct Case {
        const char* what;
        vm::cli::ReportOptions options;
        int exitCode;
        const char* errorStart;
    };
    // Options shared by the cases: two titles, 60 lines a page, pitch 96, and the common output
    // path.
    auto base = [&](std::string format, std::string dataFile) {
        vm::cli::ReportOptions options;
        options.format = std::move(format);
        options.data = std::move(dataFile);
        options.titles = { "REGION SALES", "2024" };
        options.lines = 60;
        options.pitch = 96;
        options.output = out;
        return options;
    };
    // Copies the options, applies one change and returns the copy, so each case states only how it
    // differs from its base.
    auto with = [](vm::cli::ReportOptions options, auto change) {
        change(options);
        return options;
    };
    const std::string csvFormat = data + "groups-format.csv";
    const std::string csvData = data + "groups-data.csv";
    // The ORDER BY brings each region and customer together and keeps rows within a customer in
    // insertion order, matching the CSV data.
    const auto sqlite = with(base(db, db), [](auto& o) {
        o.formatSql = "SELECT * FROM format";
        o.sql = "SELECT * FROM sales ORDER BY region, customer, rowid";
    });
    // These once ended the command with an uncaught file-system error.
    const std::string loop = (root.path() / "loop.csv").string();
    // A link that points at itself, so resolving the data path fails inside the file system. The
    // case expects exit 1 and a DATA file error instead.
    stdfs::create_symlink(loop, loop);
    // A 5000-character file name is longer than a path may be, so the format path fails the same
    // way.
    const std::string tooLong = (root.path() / std::string(5000, 'x')).string();
    const Case cases[] = {
        { "CSV files", base(csvFormat, csvData), 0, "" },
        { "a data file that is a symbolic-link loop", base(csvFormat, loop), 1, "Error: DATA file " },
        { "a format path longer than a path may be", base(tooLong, csvData), 1, "Error: FORMAT file " },
        { "an SQLite database", sqlite, 0, "" },
        { "SQLite format, CSV data", with(base(db, csvData), [](auto& o) { o.formatSql = "SELECT * FROM format"; }), 0,
            "" },
        { "no data query", with(sqlite, [](auto& o) { o.sql.clear(); }), 2, "Error: DATA " },
        { "a query for a CSV file", with(base(csvFormat, csvData), [](auto& o) { o.sql = "SELECT 1"; }), 2,
            "Error: --sql reads an SQLite database" },
        { "a missing file", base(csvFormat, data + "missing.csv"), 2, "Error: DATA file " },
        { "six titles", with(base(csvFormat, csvData), [](auto& o) { o.titles.resize(6); }), 2, "Error: at most five" },
        { "no lines", with(base(csvFormat, csvData), [](auto& o) { o.lines = 0; }), 2, "Error: --lines" },
        { "an unknown pitch", with(base(csvFormat, csvData), [](auto& o) { o.pitch = 120; }), 2, "Error: --pitch" },
        { "a negative serial", with(base(csvFormat, csvData), [](auto& o) { o.serial = -1; }), 2, "Error: --serial" },
        { "a query that fails", with(sqlite, [](auto& o) { o.sql = "SELECT * FROM nowhere"; }), 1, "Error 5: " },
        { "data without the group fields", base(csvFormat, data + "items-no-groups.csv"), 1,
            "VM003:  Please Check for RecordSet \nCustomer\n Not found " },
        { "an output folder that is missing",
            with(base(csvFormat, csvData), [&](auto& o) { o.output = (root.path() / "no" / "r.prn").string(); }), 1,
            "Error 76: " },
    };
    for (const auto& c : cases) {
        // Removes the previous case's report so that each existence check and golden comparison
        // sees only this case's output.
        stdfs::remove(out);
        std::ostringstream output, error;
        EXPECT_EQ(vm::cli::runReport(0, nullptr, c.options, output, error), c.exitCode)
            << c.what << ": " << error.str();
        // rfind(prefix, 0) == 0 tests that the error text starts with prefix. An empty prefix
        // matches any text, so success cases do not constrain the error stream here.
        EXPECT_EQ(error.str().rfind(c.errorStart, 0), 0u) << c.what << ": " << error.str();
        if (c.exitCode == 0) {
            EXPECT_EQ(readFile(out), golden) << c.what;
            EXPECT_EQ(output.str(), "Wrote " + out + "\n");
        } else {
            // A failed run must not leave a report behind.
            EXPECT_FALSE(stdfs::exists(out)) << c.what;
        }
    }
}

}  // namespace

// Data values are HTML-escaped (& and angle brackets), while titles are written unchanged.
TEST(HtmlReportCommand, WritesTheTableWithEscapedData)
{
    vm::test::TempRoot root;
    auto options = customerAmounts(root, vm::cli::ReportKind::Html, "<Ravi>");
    options.titles = { "SALES <2024>" };
    options.output = (root.path() / "sales.html").string();
    std::ostringstream out, err;
    ASSERT_EQ(vm::cli::runReport(0, nullptr, options, out, err), 0) << err.str();
    const std::string html = readFile(options.output);
    EXPECT_NE(html.find("Mehta &amp; Sons"), std::string::npos);
    EXPECT_NE(html.find("&lt;Ravi&gt;"), std::string::npos);
    EXPECT_NE(html.find("SALES <2024>"), std::string::npos);  // titles are the host's markup
    EXPECT_NE(html.find("14.50"), std::string::npos);  // the final total
}

// A format without columns deleted the old report and still said "Wrote ...", exit 0.
TEST(HtmlReportCommand, AFormatWithoutColumnsIsAnErrorAndKeepsTheOldReport)
{
    vm::test::TempRoot root;
    auto options = customerAmounts(root, vm::cli::ReportKind::Html, "Ravi");
    // WHERE 0 selects no format rows, so the report has no columns.
    options.formatSql = "SELECT * FROM format WHERE 0";
    options.output = (root.path() / "sales.html").string();
    // A previous report that the failing run must leave as it is.
    std::ofstream(options.output) << "old";
    std::ostringstream out, err;
    // The run must exit 1, start its error with FORMAT, print nothing to the output stream, and
    // keep the old file's content.
    EXPECT_EQ(vm::cli::runReport(0, nullptr, options, out, err), 1);
    EXPECT_EQ(err.str().rfind("Error: FORMAT ", 0), 0u) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readFile(options.output), "old");
}

TEST(WorkbookReportCommand, WritesTheWorkbookOrSaysWhyNot)
{
    vm::test::TempRoot root;
    // 007 is stored in a TEXT column, so the workbook must keep it as the text "007" and not the
    // number 7.
    auto options = customerAmounts(root, vm::cli::ReportKind::Workbook, "007");
    options.titles = { "SALES" };
    options.serial = 1;
    options.landscape = true;
    options.leftFooter = "Velmora";
    options.output = (root.path() / "sales.xls").string();
    std::ostringstream out, err;
    ASSERT_EQ(vm::cli::runReport(0, nullptr, options, out, err), 0) << err.str();
    // Starting at serial 1, the two data rows are numbered 1 and 2 in column A, so 3 is the next
    // serial.
    EXPECT_EQ(out.str(), "Wrote " + options.output + "; the next serial number is 3\n");
    const auto dump = vm::test::dumpWorkbook(options.output);
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(vm::test::cellAt(dump.json, "B3").at("value"), "Mehta & Sons");
    EXPECT_EQ(vm::test::cellAt(dump.json, "B4").at("value"), "007");
    EXPECT_EQ(vm::test::cellAt(dump.json, "A4").at("value"), 2);
    // Data fills rows 3 and 4. The totalled amount column gets a SUM formula over those rows
    // instead of a fixed value.
    EXPECT_EQ(vm::test::cellAt(dump.json, "C5").at("value"), "=SUM(C3:C4)");
    EXPECT_EQ(dump.json.at("page_setup").at("orientation"), "landscape");
    EXPECT_EQ(dump.json.at("page_setup").at("footer").at("left"), "Velmora");

    // An output path in a folder that does not exist makes the run exit 1 with error 1004 and
    // create nothing.
    options.output = (root.path() / "missing" / "sales.xlsx").string();
    std::ostringstream out2, err2;
    EXPECT_EQ(vm::cli::runReport(0, nullptr, options, out2, err2), 1);
    EXPECT_EQ(err2.str().rfind("Error 1004: ", 0), 0u) << err2.str();
    EXPECT_FALSE(stdfs::exists(options.output));
}
