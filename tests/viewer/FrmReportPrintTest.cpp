#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/pdf/PdfOverlay.h"
#include "platform/ui/HeadlessUi.h"
#include "state/ModuleState.h"
#include "support/SpoolFixture.h"
#include "viewer/FrmReport.h"
#include "viewer/PagePrinter.h"

using namespace vm;
using namespace vm::automation;
using platform::ui::ShownItem;
using viewer::FrmReport;

namespace {

std::string pages(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Page " + std::to_string(i) + "\r\n\f";
    return text;
}

// Pages a driver job was asked to print, as text.
struct RecordingPagePrinter : viewer::PagePrinter {
    explicit RecordingPagePrinter(std::vector<std::u16string>& printed)
        : m_printed(printed)
    { }
    void printPage(const richtext::RichText& box) override
    {
        m_printed.push_back(
            box.text().substr(static_cast<size_t>(box.selStart()), static_cast<size_t>(box.selLength())));
    }
    bool finish(std::u16string&) override { return true; }
    std::vector<std::u16string>& m_printed;
};

class PrintPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        state::moduleState() = {};
        state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
        std::filesystem::create_directories(spool.root() / "c/temp1");
    }
    void TearDown() override
    {
        viewer::setPagePrinterFactory(nullptr);
        auto& application = forms::Application::current();
        while (!application.forms().empty())
            application.forms().front().form->unload();
        application.collect();
    }

    std::shared_ptr<FrmReport> open(const std::string& bytes)
    {
        state::moduleState().ReportPath = spool.file("report.prn", bytes);
        auto window = FrmReport::create(
            settings::Edition::Current, viewer::requestWithHostOptions(state::moduleState().ReportPath));
        window->show();
        test::SpoolFixture::messages();
        return window;
    }

    // Chooses "Page Range" with the two boxes, as a person would type them.
    void range(FrmReport& w, const char16_t* first, const char16_t* last)
    {
        w.click(w.control(u"Op", 2));
        w.control(u"Tst").setText(first);
        w.control(u"Tend").setText(last);
    }

    void answer(int button) { platform::ui::headlessUi().queue({ ShownItem::Kind::MessageBox, button }); }

    test::SpoolFixture spool;
};

}  // namespace

TEST_F(PrintPanel, RangeEndBeyondTheReportIsCut)
{
    auto w = open(pages(12));
    range(*w, u"5", u"30");
    answer(6);
    w->click(w->control(u"CmdOk"));
    EXPECT_EQ(w->control(u"Tend").text(), u"12");
    const auto rangeFile = platform::fs::appFolder() / "RANGE.prn";
    std::string expected;
    for (int i = 5; i <= 12; ++i)
        expected += "Page " + std::to_string(i) + "\r\n\f";
    EXPECT_EQ(platform::fs::readBytes(rangeFile), expected);
    EXPECT_EQ(spool.jobFiles(), (std::vector<std::string> { "job-0001.json", "job-0001.raw" }));
    EXPECT_NE(spool.job(1, "json").find("RANGE.prn"), std::string::npos);
    EXPECT_FALSE(w->control(u"Frame1").visible());
}

TEST_F(PrintPanel, RangeValidationRules)
{
    struct Case {
        const char16_t* first;
        const char16_t* last;
        const char16_t* firstAfter;
        const char16_t* lastAfter;
    };
    const Case cases[] = {
        { u"7", u"3", u"7", u"7" },
        { u"", u"4", u"1", u"4" },
        { u"2", u"2", u"2", u"2" },
    };
    for (const auto& c : cases) {
        auto w = open(pages(12));
        range(*w, c.first, c.last);
        answer(7);  // No: validation only
        w->click(w->control(u"CmdOk"));
        EXPECT_EQ(w->control(u"Tst").text(), c.firstAfter) << toUtf8(c.first) << "-" << toUtf8(c.last);
        EXPECT_EQ(w->control(u"Tend").text(), c.lastAfter) << toUtf8(c.first) << "-" << toUtf8(c.last);
        EXPECT_EQ(w->control(u"Tend").tag(), u"1");
        w->unload();
    }
}

// "All Pages" once re-read the file from disk and printed what the screen never showed.
TEST_F(PrintPanel, AllPagesPrintsWhatWasLoadedEvenWhenTheFileChanged)
{
    auto w = open(pages(2));
    const std::string path = platform::fs::toPath(state::moduleState().ReportPath).string();
    spool.file("report.prn", "CHANGED ON DISK\r\n");
    w->click(w->control(u"Op", 0));
    answer(6);
    w->click(w->control(u"CmdOk"));
    ASSERT_EQ(spool.jobFiles(), (std::vector<std::string> { "job-0001.json", "job-0001.raw" }));
    const std::string job = spool.job(1, "raw");
    EXPECT_NE(job.find("Page 1\r\n\fPage 2\r\n\f"), std::string::npos);
    EXPECT_EQ(job.find("CHANGED"), std::string::npos);
    EXPECT_NE(spool.job(1, "json").find("report.prn"), std::string::npos);
    EXPECT_EQ(platform::fs::readBytes(path), "CHANGED ON DISK\r\n") << "the user's file is left alone";
}

// A file written over in place (or cut short) while open takes the loaded report with
// it: the window says so, and printing refuses rather than send a mix of old and new.
TEST_F(PrintPanel, AFileWrittenOverWhileOpenIsNoticedAndNotPrinted)
{
    std::string big;
    for (int i = 1; i <= 400; ++i)
        big += "Ledger line " + std::to_string(i) + std::string(80, '.') + "\r\n" + (i % 50 == 0 ? "\f" : "");
    auto w = open(big);
    const auto path = platform::fs::toPath(state::moduleState().ReportPath);
    forms::Application::current().tick(300);
    EXPECT_FALSE(w->control(u"LbFileChanged").visible());

    std::filesystem::resize_file(path, 10);
    w->click(w->control(u"CmdLast"));
    forms::Application::current().tick(300);
    EXPECT_TRUE(w->control(u"LbFileChanged").visible());
    EXPECT_NE(w->control(u"LbFileChanged").caption().find(u"written over"), std::u16string::npos);

    w->click(w->control(u"Op", 0));
    answer(6);
    try {
        w->click(w->control(u"CmdOk"));
        ADD_FAILURE() << "a report written over was printed";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), 75);
        EXPECT_NE(error.description().find(u"nothing was printed"), std::u16string::npos);
    }
    EXPECT_EQ(spool.jobFiles(), std::vector<std::string> {});
}

TEST_F(PrintPanel, AFileReplacedWhileOpenIsNoticed)
{
    auto w = open(pages(2));
    spool.file("report.prn", "CHANGED ON DISK\r\n");
    forms::Application::current().tick(300);
    EXPECT_TRUE(w->control(u"LbFileChanged").visible());
    EXPECT_NE(w->control(u"LbFileChanged").caption().find(u"as it was opened"), std::u16string::npos);
}

// The first page less one once overflowed a Long for a first page of -2147483648.
TEST_F(PrintPanel, FirstPageAtTheLimitOfALongIsRefusedNotWrapped)
{
    auto w = open(pages(3));
    range(*w, u"-2147483648", u"2");
    answer(6);
    try {
        w->click(w->control(u"CmdOk"));
        ADD_FAILURE() << "a page before the first was printed";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), 9);
    }
    EXPECT_EQ(spool.jobFiles(), std::vector<std::string> {});
}

TEST_F(PrintPanel, AnEmptyRangeEndStopsTheJob)
{
    auto w = open(pages(3));
    range(*w, u"", u"");
    w->click(w->control(u"CmdOk"));
    EXPECT_EQ(test::SpoolFixture::messages(), (std::vector<std::u16string> { u"VM003|plese Check Velue..." }));
    EXPECT_EQ(w->control(u"Tend").tag(), u"0");
    EXPECT_EQ(spool.jobFiles(), std::vector<std::string> {});
}

TEST_F(PrintPanel, DecliningTheQuestionPrintsNothing)
{
    auto w = open(pages(3));
    w->click(w->control(u"CmdPrint"));
    answer(7);
    w->click(w->control(u"CmdOk"));
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, u"Are You Sure You Want To Print & Printer is Ready and Online ...");
    EXPECT_EQ(shown[0].title, u"Printing.... ");
    EXPECT_EQ(shown[0].buttons, 4);
    EXPECT_TRUE(w->control(u"Frame1").visible());
    EXPECT_EQ(spool.jobFiles(), std::vector<std::string> {});
}

TEST_F(PrintPanel, CurrentPageIsPrintedAsShownWithItsEdits)
{
    auto w = open(pages(4));
    w->click(w->control(u"CmdNxt"));
    w->click(w->control(u"CmdNxt"));
    w->click(w->control(u"Check2"));  // Edit; also selects "Current Page"
    w->view().setSelStart(0);
    w->view().setSelText(u"*");
    answer(6);
    w->click(w->control(u"CmdOk"));
    EXPECT_EQ(platform::fs::readBytes(platform::fs::appFolder() / "Currnt.prn"), "*Page 3\r\n\f");
    EXPECT_NE(spool.job(1, "json").find("Currnt.prn"), std::string::npos);
    EXPECT_NE(spool.job(1).find("*Page 3\r\n\f"), std::string::npos);
}

TEST_F(PrintPanel, NoPrintersInstalled)
{
    std::filesystem::remove_all(spool.spool() / "Dot");
    auto w = open(pages(1));
    w->click(w->control(u"CmdPrint"));
    EXPECT_EQ(test::SpoolFixture::messages(),
        (std::vector<std::u16string> { u"Information Window|No Printers Installed to do the Print job" }));
    EXPECT_TRUE(w->control(u"Frame1").visible());
}

TEST_F(PrintPanel, PaperHeightThatCannotBeSentIsRefused)
{
    for (const char16_t* height : { u"300", u"tall", u"-1", u"6.5" }) {
        auto w = open(pages(1));
        w->control(u"ComPaperHeight").setText(height);
        answer(6);
        w->click(w->control(u"CmdOk"));
        const auto messages = test::SpoolFixture::messages();
        ASSERT_EQ(messages.size(), 2u) << toUtf8(height);  // the question, then the refusal
        EXPECT_EQ(messages[1],
            u"Printer Error Information|The Paper Height (" + std::u16string(height)
                + u") must be a whole number from 0 to 255.");
        EXPECT_EQ(spool.jobFiles(), std::vector<std::string> {});
        w->unload();
    }
}

TEST_F(PrintPanel, WindowsModePrintsEachPageCopiesTimes)
{
    std::vector<std::u16string> printed;
    viewer::setPagePrinterFactory(
        [&](std::u16string_view, std::u16string_view) { return std::make_unique<RecordingPagePrinter>(printed); });
    auto w = open(pages(5));
    w->click(w->control(u"OptWinMode"));
    range(*w, u"3", u"4");
    w->control(u"Text3").setText(u"2");
    answer(6);
    w->click(w->control(u"CmdOk"));
    EXPECT_EQ(printed, (std::vector<std::u16string> { u"Page 3\r\n", u"Page 3\r\n", u"Page 4\r\n", u"Page 4\r\n" }));
    EXPECT_TRUE(w->rangeBox().text().empty()) << "a Windows-mode job renders page by page itself";
    EXPECT_EQ(w->control(u"CmdOk").tag(), u"0");
    EXPECT_FALSE(w->control(u"Frame1").visible());

    printed.clear();
    w->control(u"Text3").setText(u"");
    w->click(w->control(u"Op", 1));
    answer(6);
    w->click(w->control(u"CmdOk"));
    EXPECT_TRUE(printed.empty());
}

// A printer removed after the window opened was quietly replaced by the default one.
TEST_F(PrintPanel, WindowsModeToAPrinterThatIsGoneSaysSoAndPrintsNothing)
{
    std::vector<std::u16string> printed;
    viewer::setPagePrinterFactory(
        [&](std::u16string_view, std::u16string_view) { return std::make_unique<RecordingPagePrinter>(printed); });
    std::filesystem::create_directories(spool.spool() / "Other");
    auto w = open(pages(2));
    w->control(u"CboPrinters").setText(u"Dot");
    std::filesystem::remove_all(spool.spool() / "Dot");
    w->click(w->control(u"OptWinMode"));
    answer(6);
    w->click(w->control(u"CmdOk"));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(test::SpoolFixture::messages(),
        (std::vector<std::u16string> {
            u"Printing.... |Are You Sure You Want To Print & Printer is Ready and Online ...",
            u"Printer Error Information|The Printer (Dot) is no longer installed. Nothing was printed." }));
    EXPECT_EQ(w->control(u"CmdOk").tag(), u"0");
}

// "Print as on paper...": the dialog's printer, copies, pages and sides reach one PDF job
// of the printer engine's pages; a cancelled dialog prints nothing; a printer that is gone
// is named; the button goes with the print switch.
TEST_F(PrintPanel, PrintAsOnPaperSendsTheChosenFormsAsOnePdfJob)
{
    auto w = open(pages(3));
    EXPECT_EQ(w->control(u"CmdPrintPaper").caption(), u"Print as on p&aper...");

    platform::ui::QueuedAnswer cancel { ShownItem::Kind::Print };
    cancel.cancel = true;
    platform::ui::headlessUi().queue(cancel);
    w->click(w->control(u"CmdPrintPaper"));
    EXPECT_TRUE(spool.jobFiles().empty());
    const auto asked = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ShownItem::Kind::Print);

    platform::ui::QueuedAnswer chosen { ShownItem::Kind::Print, 2, u"Dot" };
    chosen.print.pages = { { 2, 2 } };
    chosen.print.twoSided = true;
    platform::ui::headlessUi().queue(chosen);
    w->click(w->control(u"CmdPrintPaper"));
    const auto said = test::SpoolFixture::messages();
    ASSERT_EQ(spool.jobFiles(), (std::vector<std::string> { "job-0001.json", "job-0001.pdf" })) << toUtf8(said.back());
    const std::string info = spool.job(1, "json");
    EXPECT_NE(info.find("\"copies\": 2"), std::string::npos) << info;
    EXPECT_NE(info.find("\"sides\": \"two-sided-long-edge\""), std::string::npos) << info;
    const std::string pdf = spool.job(1, "pdf");
    EXPECT_EQ(platform::pdf::pageCount(pdf), 1);
    EXPECT_EQ(said.size(), 1u);  // the dialog alone

    platform::ui::headlessUi().queue({ ShownItem::Kind::Print, 1, u"Gone" });
    w->click(w->control(u"CmdPrintPaper"));
    const auto shown = test::SpoolFixture::messages();
    ASSERT_EQ(shown.size(), 2u);  // the dialog, then the message naming the printer
    EXPECT_NE(shown[1].find(u"Gone"), std::u16string::npos);
    EXPECT_EQ(spool.jobFiles().size(), 2u);

    w->unload();
    state::moduleState().Features.Print = 0;
    EXPECT_FALSE(open(pages(1))->control(u"CmdPrintPaper").visible());
}

namespace {

// What a poppler tool says of the PDF job: its text (pdftotext, to "-"), its words with
// their places, its page size (pdfinfo).
std::string pdfTool(const std::filesystem::path& pdf, const std::string& command, const std::string& after = "")
{
    std::string output;
    FILE* pipe = ::popen((command + " '" + pdf.string() + "' " + after + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    ::pclose(pipe);
    return output;
}

// The "Page N" lines of a printed PDF, page by page.
std::vector<std::string> printedPages(const std::filesystem::path& pdf)
{
    std::vector<std::string> printed;
    const std::string text = pdfTool(pdf, "pdftotext -layout", "-");
    for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 1))
        printed.push_back(text.substr(at, text.find_first_of("\r\n", at) - at));
    return printed;
}

}  // namespace

// The pages, their order and the paper chosen in the dialog are the ones printed.
TEST_F(PrintPanel, PrintAsOnPaperPrintsThePagesOrderAndPaperChosen)
{
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is missing (poppler-utils)";
    using platform::ui::PageSet;
    struct Case {
        const char* pagesTyped;
        std::vector<std::pair<int, int>> pages;
        PageSet set;
        bool reverse;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        { "2", { { 2, 2 } }, PageSet::All, false, { "Page 2" } },
        { "1,3-5", { { 1, 1 }, { 3, 5 } }, PageSet::All, false, { "Page 1", "Page 3", "Page 4", "Page 5" } },
        { "odd", {}, PageSet::Odd, false, { "Page 1", "Page 3", "Page 5" } },
        { "even of 2-5", { { 2, 5 } }, PageSet::Even, false, { "Page 2", "Page 4" } },
        { "reverse", {}, PageSet::All, true, { "Page 5", "Page 4", "Page 3", "Page 2", "Page 1" } },
        { "odd reversed", {}, PageSet::Odd, true, { "Page 5", "Page 3", "Page 1" } },
    };
    auto w = open(pages(5));
    int job = 0;
    for (const auto& c : cases) {
        platform::ui::QueuedAnswer chosen { ShownItem::Kind::Print, 1, u"Dot" };
        chosen.print.pages = c.pages;
        chosen.print.pageSet = c.set;
        chosen.print.reverse = c.reverse;
        platform::ui::headlessUi().queue(chosen);
        w->click(w->control(u"CmdPrintPaper"));
        test::SpoolFixture::messages();
        const auto pdf = spool.root() / "job.pdf";
        platform::fs::writeBytesAtomically(pdf, spool.job(++job, "pdf"));
        EXPECT_EQ(printedPages(pdf), c.printed) << c.pagesTyped;
    }
}

// Letter landscape chosen is Letter landscape printed, and the form keeps clear of the
// edges the printer cannot print on.
TEST_F(PrintPanel, PrintAsOnPaperUsesThePaperChosenInsideThePrintableArea)
{
    if (std::system("pdfinfo -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfinfo is missing (poppler-utils)";
    platform::fs::writeBytesAtomically(spool.spool() / "Dot" / ".margins", "25 10 25 10");
    auto w = open(pages(1));
    platform::ui::QueuedAnswer chosen { ShownItem::Kind::Print, 1, u"Dot" };
    chosen.print.paperWidth = 612;
    chosen.print.paperHeight = 792;
    chosen.print.landscape = true;
    platform::ui::headlessUi().queue(chosen);
    w->click(w->control(u"CmdPrintPaper"));
    test::SpoolFixture::messages();
    const auto pdf = spool.root() / "job.pdf";
    platform::fs::writeBytesAtomically(pdf, spool.job(1, "pdf"));
    EXPECT_NE(pdfTool(pdf, "pdfinfo").find("792 x 612 pts"), std::string::npos) << pdfTool(pdf, "pdfinfo");
    // The first word's left edge, in points: 25 mm are 70.9 points.
    const std::string words = pdfTool(pdf, "pdftotext -bbox", "-");
    const size_t at = words.find("xMin=\"", words.find("<word"));
    ASSERT_NE(at, std::string::npos) << words;
    EXPECT_GE(std::stod(words.substr(at + 6)), 70.8) << words;
}
