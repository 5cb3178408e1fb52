/*
 * Tests argument checking, error numbers, saving and closing for Workbook, Worksheet and Range.
 * The fixture points TMPDIR at a "tmp" folder inside a per-test TempRoot and restores the previous
 * value afterwards. This lets tests assert that nothing the model creates lingers in the temporary
 * folder or next to the target file. Each call that may fail goes through raisedBy, which turns an
 * AutomationError into its number and UTF-8 description; number 0 means the call returned
 * normally.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>

#include "SheetTestSupport.h"
#include "automation/AutomationError.h"
#include "automation/Variant.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/Workbook.h"
#include "support/TempRoot.h"

namespace vm::platform::sheet {
namespace {

namespace stdfs = std::filesystem;
using automation::Variant;

// A fresh root whose "tmp" folder is the temporary folder ($TMPDIR) for the test.
class WorkbookTest : public ::testing::Test {
protected:
    // m_root is a member, so it is constructed before this body runs and tmp() already has a real
    // path. The folder is created before TMPDIR is set so the variable never names a missing
    // directory.
    WorkbookTest()
    {
        const char* old = std::getenv("TMPDIR");
        // The previous value and whether the variable existed at all are kept separately, so an
        // unset variable is not restored as an empty one.
        m_oldTmpdir = old ? old : "";
        m_hadTmpdir = old != nullptr;
        stdfs::create_directories(tmp());
        ::setenv("TMPDIR", tmp().c_str(), 1);
    }
    // Undoes the constructor's setenv, so the next test sees the original environment.
    ~WorkbookTest() override
    {
        if (m_hadTmpdir)
            ::setenv("TMPDIR", m_oldTmpdir.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // Because tmp sits inside the root, a listing of out() always contains "tmp" alongside
    // whatever a test saved.
    stdfs::path tmp() const { return m_root.path() / "tmp"; }
    stdfs::path out() const { return m_root.path(); }

    // Every entry of a folder, hidden ones included.
    static std::vector<std::string> entries(const stdfs::path& folder)
    {
        std::vector<std::string> names;
        // directory_iterator skips only "." and "..", so dot-files left behind by a save would
        // show up here. Its order is unspecified, hence the sort before comparing lists.
        for (const auto& entry : stdfs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempRoot m_root;
    std::string m_oldTmpdir;
    bool m_hadTmpdir = false;
};

// Pins the limits. Rows run from 1 to MaxRows and columns from 1 to 16384. Text may hold at most
// 32767 characters, numbers must be finite, arrays and missing values are refused, and column
// widths run from 0 to 255. Border indices 5 and 13 and line style 2 are rejected. Number 0 marks
// a call expected to succeed. A bad sheet index raises SubscriptOutOfRange instead of
// ApplicationDefined.
TEST_F(WorkbookTest, BadArgumentsRaise1004AndOtherSheetsRaise9)
{
    auto book = Workbook::create();
    Worksheet& sheet = book->sheet(1);
    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    };
    // 32768 characters is one over the limit, and substr(1) gives exactly 32767 for the accepted
    // case.
    const std::u16string longText(32768, u'x');
    const Case cases[] = {
        { "row 0", [&] { sheet.setValue(0, 1, Variant(1.0)); }, sheeterr::ApplicationDefined },
        { "column 0", [&] { sheet.setValue(1, 0, Variant(1.0)); }, sheeterr::ApplicationDefined },
        { "row past the sheet", [&] { sheet.setValue(MaxRows + 1, 1, Variant(1.0)); }, sheeterr::ApplicationDefined },
        { "column past the sheet", [&] { sheet.setValue(1, 16385, Variant(1.0)); }, sheeterr::ApplicationDefined },
        { "last cell", [&] { sheet.setValue(1048576, 16384, Variant(1.0)); }, 0 },
        { "font off the sheet", [&] { sheet.setFontName(-1, 1, u"Arial"); }, sheeterr::ApplicationDefined },
        { "formula off the sheet", [&] { sheet.setFormulaR1C1(1, 16385, u"=1"); }, sheeterr::ApplicationDefined },
        { "formula reference off the sheet", [&] { sheet.setFormulaR1C1(1, 1, u"=R[-1]C"); },
            sheeterr::ApplicationDefined },
        { "text of 32768 characters", [&] { sheet.setValue(1, 1, Variant(longText)); }, sheeterr::ApplicationDefined },
        { "text of 32767 characters", [&] { sheet.setValue(1, 1, Variant(longText.substr(1))); }, 0 },
        { "not a number", [&] { sheet.setValue(1, 1, Variant(std::nan(""))); }, sheeterr::ApplicationDefined },
        { "infinity", [&] { sheet.setValue(1, 1, Variant(std::numeric_limits<double>::infinity())); },
            sheeterr::ApplicationDefined },
        { "array", [&] { sheet.setValue(1, 1, Variant(automation::SafeArray {})); }, sheeterr::ApplicationDefined },
        { "missing", [&] { sheet.setValue(1, 1, Variant::missing()); }, sheeterr::ApplicationDefined },
        { "column width for column 0", [&] { sheet.setColumnWidth(0, 10); }, sheeterr::ApplicationDefined },
        { "column width past the sheet", [&] { sheet.setColumnWidth(16385, 10); }, sheeterr::ApplicationDefined },
        { "column width 256", [&] { sheet.setColumnWidth(1, 256); }, sheeterr::ApplicationDefined },
        { "negative column width", [&] { sheet.setColumnWidth(1, -1); }, sheeterr::ApplicationDefined },
        { "column width 255", [&] { sheet.setColumnWidth(16384, 255); }, 0 },
        { "malformed range", [&] { sheet.range(u"A1:"); }, sheeterr::ApplicationDefined },
        { "diagonal border", [&] { sheet.range(u"A1").setBorderLineStyle(5, linestyle::Continuous); },
            sheeterr::ApplicationDefined },
        { "border index 13", [&] { sheet.range(u"A1").setBorderLineStyle(13, linestyle::Continuous); },
            sheeterr::ApplicationDefined },
        { "unknown line style", [&] { sheet.range(u"A1").setBorderLineStyle(border::EdgeTop, 2); },
            sheeterr::ApplicationDefined },
        { "sheet 2", [&] { book->sheet(2); }, automation::err::SubscriptOutOfRange },
        { "sheet 0", [&] { book->sheet(0); }, automation::err::SubscriptOutOfRange },
    };
    for (const auto& c : cases) {
        const auto raised = raisedBy(c.call);
        EXPECT_EQ(raised.number, c.number) << c.what;
        // Only the ApplicationDefined cases must carry a description; the success and subscript
        // cases are not checked for text.
        if (c.number == sheeterr::ApplicationDefined) {
            EXPECT_FALSE(raised.description.empty()) << c.what;
        }
    }
}

TEST_F(WorkbookTest, ACellOutsideTheSheetIsNamedInTheDescription)
{
    auto book = Workbook::create();
    // Row 1048577 is one past the last row, and the description must name both the row and the
    // column in this form.
    const auto raised = raisedBy([&] { book->sheet(1).setValue(1048577, 3, Variant(1.0)); });
    EXPECT_NE(raised.description.find("row 1048577, column 3"), std::string::npos) << raised.description;
}

// Page setup fields are plain data, checked only when saveAs runs. A failing save must leave an
// existing target untouched and create no stray files. The three footers total 100 + 100 + 50 =
// 256 characters, one over the 255 that the next test accepts.
TEST_F(WorkbookTest, BadPageSetupRaisesAtSaveAndWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(PageSetup&)> change;
        const char* mentioned;
    };
    const Case cases[] = {
        { "footers of 256 characters",
            [](PageSetup& setup) {
                setup.LeftFooter = std::u16string(100, u'l');
                setup.CenterFooter = std::u16string(100, u'c');
                setup.RightFooter = std::u16string(50, u'r');
            },
            "256" },
        { "malformed title rows", [](PageSetup& setup) { setup.PrintTitleRows = u"$1-$3"; }, "$1-$3" },
        { "orientation 3", [](PageSetup& setup) { setup.Orientation = 3; }, "Orientation 3" },
        { "paper size 256", [](PageSetup& setup) { setup.PaperSize = 256; }, "PaperSize 256" },
        { "negative paper size", [](PageSetup& setup) { setup.PaperSize = -1; }, "PaperSize -1" },
        { "a picture code in a footer", [](PageSetup& setup) { setup.CenterFooter = u"Logo &G"; }, "footer" },
    };
    const stdfs::path target = out() / "book.xlsx";
    // Known earlier contents let the loop prove that a failed save never replaces or truncates the
    // target.
    std::ofstream(target) << "older contents";
    for (const auto& c : cases) {
        auto book = Workbook::create();
        book->sheet(1).setValue(1, 1, Variant(1.0));
        c.change(book->sheet(1).pageSetup());
        const auto raised = raisedBy([&] { book->saveAs(target); });
        EXPECT_EQ(raised.number, sheeterr::ApplicationDefined) << c.what;
        EXPECT_NE(raised.description.find(c.mentioned), std::string::npos) << c.what << ": " << raised.description;
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older contents") << c.what;
        // Only the original file and the tmp folder may remain, so a partial or temporary file
        // written beside the target would fail this.
        EXPECT_EQ(entries(out()), (std::vector<std::string> { "book.xlsx", "tmp" })) << c.what;
    }
}

TEST_F(WorkbookTest, AFooterOf255CharactersIsSaved)
{
    auto book = Workbook::create();
    PageSetup& setup = book->sheet(1).pageSetup();
    setup.LeftFooter = std::u16string(100, u'l');
    setup.CenterFooter = std::u16string(100, u'c');
    // 100 + 100 + 49 = 255 characters, the largest combined footer length that saves.
    setup.RightFooter = std::u16string(49, u'r');
    EXPECT_EQ(raisedBy([&] { book->saveAs(out() / "book.xlsx"); }).number, 0);
    EXPECT_TRUE(stdfs::is_regular_file(out() / "book.xlsx"));
}

// Each target fails for a different reason. These are a missing parent, a parent that is a plain
// file, a target that is an existing folder, and a folder the test process cannot write to. The
// description must contain both the full target path and the reason phrase.
TEST_F(WorkbookTest, AFailedSaveNamesThePathAndTheReasonAndLeavesNothing)
{
    stdfs::create_directories(out() / "folder.xlsx");
    std::ofstream(out() / "plain-file") << "x";
    struct Case {
        stdfs::path target;
        const char* reason;
    };
    const Case cases[] = {
        { out() / "missing" / "book.xlsx", "does not exist" },
        { out() / "plain-file" / "book.xlsx", "is not a folder" },
        { out() / "folder.xlsx", "folder of that name" },
        { "/sys/book.xlsx", "no permission" },
    };
    for (const auto& c : cases) {
        auto book = Workbook::create();
        book->sheet(1).setValue(1, 1, Variant(u"text"));
        const auto raised = raisedBy([&] { book->saveAs(c.target); });
        EXPECT_EQ(raised.number, sheeterr::ApplicationDefined) << c.target;
        EXPECT_NE(raised.description.find(c.target.string()), std::string::npos) << raised.description;
        EXPECT_NE(raised.description.find(c.reason), std::string::npos) << raised.description;
    }
    // After all four failures the root holds only what the test made, and folder.xlsx is still an
    // empty directory rather than being replaced.
    EXPECT_EQ(entries(out()), (std::vector<std::string> { "folder.xlsx", "plain-file", "tmp" }));
    EXPECT_TRUE(entries(out() / "folder.xlsx").empty());
}

// Writing 1000 rows leaves the temporary folder empty, so whatever holds cell data is not a
// visible file there. Saving twice to the same target overwrites it without leftovers. The first
// two bytes "PK" show a zip package even under a .xls name.
TEST_F(WorkbookTest, SavingLeavesOnlyTheTargetAndKeepsTheTemporaryFolderClean)
{
    auto book = Workbook::create();
    for (int32_t row = 1; row <= 1000; ++row)
        book->sheet(1).setValue(row, 1, Variant(u"some text"));
    EXPECT_TRUE(entries(tmp()).empty()) << "the cell store is never visible in the folder";
    book->saveAs(out() / "report.xls");
    book->saveAs(out() / "report.xls");
    EXPECT_EQ(entries(out()), (std::vector<std::string> { "report.xls", "tmp" }));
    EXPECT_TRUE(entries(tmp()).empty());
    std::ifstream in(out() / "report.xls", std::ios::binary);
    char magic[2] {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK") << "OOXML (a zip package) whatever the extension";
}

// After close, the workbook and a Worksheet reference taken earlier both raise ApplicationDefined
// on every listed call. saveAs writes no file, and the temporary folder stays empty.
TEST_F(WorkbookTest, CloseDiscardsTheWorkbookAndEveryLaterCallRaises)
{
    auto book = Workbook::create();
    Worksheet& sheet = book->sheet(1);
    sheet.setValue(1, 1, Variant(1.0));
    book->close();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "setValue", [&] { sheet.setValue(1, 1, Variant(2.0)); } },
        { "setFontName", [&] { sheet.setFontName(1, 1, u"Arial"); } },
        { "setFormulaR1C1", [&] { sheet.setFormulaR1C1(1, 1, u"=1"); } },
        { "setColumnWidth", [&] { sheet.setColumnWidth(1, 1); } },
        { "range", [&] { sheet.range(u"A1"); } },
        { "pageSetup", [&] { sheet.pageSetup(); } },
        { "sheet", [&] { book->sheet(1); } },
        { "saveAs", [&] { book->saveAs(out() / "closed.xlsx"); } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(raisedBy(c.call).number, sheeterr::ApplicationDefined) << c.what;
    EXPECT_FALSE(stdfs::exists(out() / "closed.xlsx"));
    EXPECT_TRUE(entries(tmp()).empty());
}

// A Range copied out before close is also bound to the closed workbook and raises on use.
TEST_F(WorkbookTest, ARangeKeptAfterCloseRaises)
{
    auto book = Workbook::create();
    Range range = book->sheet(1).range(u"A1:B2");
    book->close();
    EXPECT_EQ(raisedBy([&] { range.setBold(true); }).number, sheeterr::ApplicationDefined);
}

}  // namespace
}  // namespace vm::platform::sheet
