#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/fs/Files.h"
#include "platform/pdf/PdfOverlay.h"
#include "platform/ui/HeadlessUi.h"
#include "state/ModuleState.h"
#include "support/XlsxDump.h"
#include "viewer/ReportWindowFixture.h"

using namespace vm;
using namespace vm::automation;
using platform::ui::QueuedAnswer;
using platform::ui::ShownItem;

namespace {

class ReportExport : public test::ReportWindow {
protected:
    // Answers the next save or open dialog with `path`.
    void answer(ShownItem::Kind kind, const std::filesystem::path& path)
    {
        QueuedAnswer queued;
        queued.kind = kind;
        queued.path = fromUtf8(path.string());
        platform::ui::headlessUi().queue(queued);
    }
    void cancelNext(ShownItem::Kind kind)
    {
        QueuedAnswer queued;
        queued.kind = kind;
        queued.cancel = true;
        platform::ui::headlessUi().queue(queued);
    }
    std::string read(const std::filesystem::path& path) { return platform::fs::readBytes(path); }
    std::filesystem::path out(const std::string& name) { return root.path() / name; }
};

const std::string twoPages = "\x1b"
                             "Ebold\x1b"
                             "F one\r\nline\r\n\fsecond\r\n\f";

}  // namespace

TEST_F(ReportExport, NameDecidesTheKindOfFile)
{
    struct Case {
        const char* name;
        const char* startsWith;  // empty: no file at all
        bool columnButton;
    };
    const Case cases[] = {
        { "all.txt",
            "\x1b"
            "Ebold",
            false },  // lower-case txt: the text with its codes
        { "upper.TXT", "{\\rtf", false },  // not the text branch: rich text
        { "page.rtf", "{\\rtf", false }, { "mixed.Html", "<", false },  // the HTML test is on capitals
        { "sheet.xls", "", true },  // the workbook comes with the column export
    };
    for (const auto& c : cases) {
        auto w = open(twoPages);
        answer(ShownItem::Kind::Save, out(c.name));
        w->click(w->control(u"JeweledButton1"));
        const auto shown = platform::ui::headlessUi().takeShown();
        ASSERT_FALSE(shown.empty()) << c.name;
        EXPECT_EQ(shown[0].filter,
            u" Rich Text Format (*.rtf)|*.rtf| Text  (*.txt) |*.txt| Excel WorkBook (*.xls)|*.xls| Web Page "
            u"(*.HTML)|*.html");
        EXPECT_EQ(w->control(u"CmdExelExp").visible(), c.columnButton) << c.name;
        if (std::string(c.startsWith).empty()) {
            EXPECT_FALSE(std::filesystem::exists(out(c.name))) << c.name;
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1].prompt,
                u" Click Excel Export Button Then click for Column Width on Text and then Click 'Finsh Record Click'");
        } else {
            EXPECT_EQ(read(out(c.name)).rfind(c.startsWith, 0), 0u) << c.name;
        }
    }
}

TEST_F(ReportExport, TextOfTheCurrentPageKeepsItsCodes)
{
    auto w = open(twoPages);
    w->click(w->control(u"CmdNxt"));
    w->click(w->control(u"Op", 1));
    answer(ShownItem::Kind::Save, out("current.txt"));
    w->click(w->control(u"JeweledButton1"));
    EXPECT_EQ(read(out("current.txt")), "second\r\n\f");

    w->control(u"Op", 1).setValue(0);
    w->control(u"Op", 0).setValue(0);
    answer(ShownItem::Kind::Save, out("whole.txt"));
    w->click(w->control(u"JeweledButton1"));
    EXPECT_EQ(read(out("whole.txt")), twoPages);  // no page option: the file byte for byte
}

TEST_F(ReportExport, CancelledDialogWritesNothing)
{
    auto w = open(twoPages);
    cancelNext(ShownItem::Kind::Save);
    w->click(w->control(u"JeweledButton1"));
    EXPECT_FALSE(w->control(u"CmdExelExp").visible());
    EXPECT_EQ(platform::ui::headlessUi().takeShown().size(), 1u);  // the dialog, nothing after it
}

TEST_F(ReportExport, ColumnRecordingTakesTheCaretColumnOnEachStatusRefresh)
{
    auto w = open("0123456789ABCDEFGHIJ\r\nshort\r\n\f");
    answer(ShownItem::Kind::Save, out("cols.xls"));
    w->click(w->control(u"JeweledButton1"));
    auto& button = w->control(u"CmdExelExp");
    EXPECT_EQ(button.caption(), u"Exel Export");
    w->click(button);
    EXPECT_EQ(button.caption(), u"Finsh Record Click");
    for (const int column : { 4, 12 }) {
        w->view().setSelStart(column);
        w->click(w->control(u"Rt1"));
        forms::Application::current().tick(300);
    }
    platform::ui::headlessUi().takeShown();
    std::vector<int16_t> pointersWhileExporting;
    platform::ui::headlessUi().setPendingEvents(
        [&] { pointersWhileExporting.push_back(platform::ui::headlessUi().screenMousePointer()); });
    w->click(button);
    platform::ui::headlessUi().setPendingEvents(nullptr);
    // One per line of the file (the form feed is a line of its own), all under the hourglass.
    EXPECT_EQ(pointersWhileExporting, (std::vector<int16_t> { 11, 11, 11 }));
    EXPECT_EQ(platform::ui::headlessUi().screenMousePointer(), 0);
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, u" Export Complete ");
    EXPECT_EQ(shown[0].title, u"");
    const auto dump = test::dumpWorkbook(out("cols.xls"));
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(test::cellAt(dump.json, "A1").at("value"), "0123");
    EXPECT_EQ(test::cellAt(dump.json, "B1").at("value"), "456789AB");
    EXPECT_EQ(test::cellAt(dump.json, "A2").at("value"), "shor");
    EXPECT_EQ(test::cellAt(dump.json, "B2").at("value"), "t");
    EXPECT_FALSE(button.visible());
    EXPECT_EQ(button.caption(), u"Excel Export");
    EXPECT_EQ(w->control(u"Text4").text(), u"");
    EXPECT_TRUE(w->self().enabled());
}

TEST_F(ReportExport, UnwritableWorkbookIsNotReportedComplete)
{
    auto w = open("abc\r\n\f");
    answer(ShownItem::Kind::Save, out("missing-folder/cols.xls"));
    w->click(w->control(u"JeweledButton1"));
    w->click(w->control(u"CmdExelExp"));
    platform::ui::headlessUi().takeShown();
    w->click(w->control(u"CmdExelExp"));
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt.rfind(u"The workbook was not written: ", 0), 0u) << toUtf8(shown[0].prompt);
    EXPECT_TRUE(w->self().enabled());
}

TEST_F(ReportExport, ImportReplacesTheReport)
{
    auto w = open(twoPages);
    const auto other = out("other.txt");
    std::ofstream(other, std::ios::binary) << "A\fB\fC\f";
    answer(ShownItem::Kind::Open, other);
    w->click(w->control(u"CmdImport"));
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].filter, u" Txt File(*.txt)|*.txt");
    EXPECT_EQ(shown[0].title, u"[ TXT File Only ]Select A File From Which To Retrive Data");
    EXPECT_EQ(w->control(u"LbPageNo").caption(), u"Page 1/3");
    EXPECT_EQ(w->view().text(), u"A\f");

    cancelNext(ShownItem::Kind::Open);  // the dialog still holds the earlier name
    w->click(w->control(u"CmdImport"));
    EXPECT_EQ(w->control(u"LbPageNo").caption(), u"Page 1/3");
}

TEST_F(ReportExport, ImportOfAMissingFileKeepsTheReport)
{
    auto w = open(twoPages);
    answer(ShownItem::Kind::Open, out("nowhere.txt"));
    w->click(w->control(u"CmdImport"));
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].prompt.find(u"nowhere.txt"), std::u16string::npos);
    EXPECT_EQ(w->control(u"LbPageNo").caption(), u"Page 1/2");
}

// A failed import left the window's path on the file that failed: export and printing
// then worked on a file the window never showed.
TEST_F(ReportExport, ImportOfAFileThatCannotBeLoadedKeepsTheReportAndItsFile)
{
    auto w = open(twoPages);
    const auto pipe = out("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    answer(ShownItem::Kind::Open, pipe);
    w->click(w->control(u"CmdImport"));
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].prompt.find(u"is not a regular file"), std::u16string::npos) << toUtf8(shown[1].prompt);
    EXPECT_EQ(w->control(u"LbPageNo").caption(), u"Page 1/2");

    for (const int option : { 0, 1 })
        w->control(u"Op", option).setValue(0);
    answer(ShownItem::Kind::Save, out("whole.txt"));
    w->click(w->control(u"JeweledButton1"));
    EXPECT_EQ(read(out("whole.txt")), twoPages);
}

// A range typed near the limits of a Long once overflowed when one was taken off it
// (undefined behaviour), or raised Overflow; what lies outside the report is left out.
TEST_F(ReportExport, RangeNearTheLimitsOfALongExportsWhatLiesInTheReport)
{
    struct Case {
        const char16_t* first;
        const char16_t* last;
        const char* expected;
    };
    const Case cases[] = {
        { u"-2147483648", u"99999999999",
            "\x1b"
            "Ebold\x1b"
            "F one\r\nline\r\n\fsecond\r\n\f" },
        { u"2", u"2147483648", "second\r\n\f" },
        { u"-9e300", u"1",
            "\x1b"
            "Ebold\x1b"
            "F one\r\nline\r\n\f" },
        { u"3", u"1e300", "" },
    };
    for (const auto& c : cases) {
        auto w = open(twoPages);
        w->click(w->control(u"Op", 2));
        w->control(u"Tst").setText(c.first);
        w->control(u"Tend").setText(c.last);
        answer(ShownItem::Kind::Save, out("range.txt"));
        w->click(w->control(u"JeweledButton1"));
        EXPECT_EQ(read(out("range.txt")), c.expected) << toUtf8(c.first) << " to " << toUtf8(c.last);
        w->unload();
    }
}

// The printed page as a PDF: the window asks where, offering the file's name with .pdf,
// and writes the loaded file's forms there; a cancelled dialog writes nothing.
TEST_F(ReportExport, SaveAsPdfPaintsTheLoadedFileWhereTheUserSays)
{
    auto w = open(twoPages);
    EXPECT_TRUE(w->control(u"CmdSavePdf").visible());
    EXPECT_EQ(w->control(u"CmdSavePdf").caption(), u"Save as P&DF...");

    cancelNext(ShownItem::Kind::Save);
    w->click(w->control(u"CmdSavePdf"));
    EXPECT_FALSE(std::filesystem::exists(out("bill.pdf")));
    const auto asked = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filter, u" PDF (*.pdf)|*.pdf");

    answer(ShownItem::Kind::Save, out("bill.pdf"));
    w->click(w->control(u"CmdSavePdf"));
    EXPECT_EQ(platform::pdf::pageCount(read(out("bill.pdf"))), 2);
}

TEST_F(ReportExport, SaveAsPdfGoesWithTheExportSwitch)
{
    state::moduleState().Features.Export = 0;
    auto w = open(twoPages);
    EXPECT_FALSE(w->control(u"CmdSavePdf").visible());
}
