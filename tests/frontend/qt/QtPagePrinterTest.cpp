/*
 * Prints RichText pages through the Qt page printer into the spool folder of printer "Dot", then
 * inspects the job's PDF with poppler's pdfinfo and pdftotext, run through a shell. The fixture's
 * constructor makes "Dot" the current printer and installs the Qt page printer, and its destructor
 * clears the factory again. print opens a job, prints one page per box, finishes it and returns
 * job 1's path. Loops that print once per case therefore delete the PDF and its json file
 * afterwards. printedPart, which picks the text a page prints, is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "frontend/qt/QtPagePrinter.h"
#include "platform/fs/Files.h"
#include "platform/spool/PrinterSettings.h"
#include "platform/spool/SpoolJobFile.h"
#include "print/Orientation.h"
#include "support/SpoolFixture.h"
#include "util/ControlCodes.h"
#include "viewer/PagePrinter.h"
#include "viewer/Rendering.h"

namespace stdfs = std::filesystem;
namespace spool = vm::platform::spool;
using vm::frontend::qt::printedPart;
using vm::richtext::RichText;

namespace {

// The standard output of a shell command (the poppler tools).
std::string run(const std::string& command)
{
    std::string output;
    // The unique_ptr closes the pipe with pclose on every return. If popen fails, the result is an
    // empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer {};
    size_t count = 0;
    // The output is read in 4096-byte chunks until fread returns 0.
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), count);
    return output;
}

// The value of one "Name:   value" line of pdfinfo.
std::string pdfInfo(const stdfs::path& pdf, const std::string& name)
{
    // The path is single-quoted for the shell, and pdfinfo's errors are discarded, so a missing
    // PDF gives an empty result.
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto at = info.find(name + ":");
    if (at == std::string::npos)
        return {};
    // The value starts after "Name:" and its padding spaces. For example, "Pages:          6"
    // yields "6".
    const auto valueStart = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(valueStart, info.find('\n', valueStart) - valueStart);
}

std::string pageText(const stdfs::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    // Passing the same number to -f and -l extracts only that page, and "-" sends the text to
    // standard output.
    return run("pdftotext -layout -f " + number + " -l " + number + " '" + pdf.string() + "' - 2>/dev/null");
}

// Control bytes other than the line ends and page breaks that pdftotext writes itself.
bool hasControlBytes(const std::string& text)
{
    for (const unsigned char c : text) {
        // Tab and carriage return count as control bytes too; only newline and form feed are
        // allowed.
        if ((c < 0x20 && c != '\n' && c != '\f') || c == 0x7F)
            return true;
    }
    return false;
}

RichText box(const std::u16string& text)
{
    RichText result;
    result.setText(text);
    return result;
}

class QtPagePrinterTest : public ::testing::Test {
protected:
    QtPagePrinterTest()
    {
        // The printer is chosen before the page printer is installed. The constructor does these
        // in this order.
        spool::setCurrentPrinter(u"Dot");
        vm::frontend::qt::installQtPagePrinter();
    }
    ~QtPagePrinterTest() override { vm::viewer::setPagePrinterFactory(nullptr); }

    stdfs::path jobPath(int number) const
    {
        return m_spool.spool() / "Dot" / spool::SpoolJobFile::jobFileName(number, "pdf");
    }

    // Prints each box as one page and finishes the job; the job's PDF, or nothing.
    std::optional<stdfs::path> print(const std::vector<RichText>& pages)
    {
        // A null job, or a finish that fails, yields nullopt; the failure reason is not reported.
        auto job = vm::viewer::openPagePrinter(u"Dot", u"report.prn");
        if (!job)
            return std::nullopt;
        for (const auto& page : pages)
            job->printPage(page);
        std::u16string reason;
        if (!job->finish(reason))
            return std::nullopt;
        // This is always job 1, so it assumes the spool held no earlier job.
        return jobPath(1);
    }

    vm::test::SpoolFixture m_spool;
};

TEST_F(QtPagePrinterTest, EachPageIsPrintedAsManyTimesAsItsCopiesWithItsCodesRendered)
{
    // Three pages as the print panel hands them over: codes rendered, all text selected.
    const std::u16string texts[] = {
        // Split literals end each hex escape before a letter that would extend it.
        u"Invoice \x1B\x45"
        u"Alpha\x1B\x46 first\r\nsecond line",
        u"\x0F"
        u"Bravo\x12 condensed \x1B-1under\x1B-0",
        u"\x0E\x1B\x45\x1B\x47"
        u"Charlie\x14\x1B\x46\x1B\x48 wide",
    };
    // Pages map to words by (page - 1) / copies. Page 3 gives index 1, "Bravo".
    const char* words[] = { "Alpha", "Bravo", "Charlie" };
    const int copies = 2;
    std::vector<RichText> pages;
    for (const auto& text : texts) {
        RichText page = box(text);
        // Codes are rendered with default options, then all text is selected, so the printer takes
        // the whole page.
        vm::viewer::renderRange(page, vm::util::DOSEFONTcHR {}, vm::viewer::RenderOptions {});
        page.setSelStart(0);
        page.setSelLength(static_cast<int32_t>(text.size()));
        // Copies are pushed one after another, so pages 1-2 show Alpha, 3-4 Bravo and 5-6 Charlie.
        for (int copy = 0; copy < copies; ++copy)
            pages.push_back(page);
    }

    const auto pdf = print(pages);

    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdfInfo(*pdf, "Pages"), "6");
    for (int page = 1; page <= 6; ++page) {
        const std::string text = pageText(*pdf, page);
        const char* word = words[(page - 1) / copies];
        EXPECT_NE(text.find(word), std::string::npos) << "page " << page << ": " << text;
        // The absence of control bytes shows that the escape and shift codes were turned into
        // formatting, not printed as text.
        EXPECT_FALSE(hasControlBytes(text)) << "page " << page << ": " << text;
        for (const char* other : words) {
            if (other != word) {
                EXPECT_EQ(text.find(other), std::string::npos) << "page " << page << ": " << text;
            }
        }
    }
    // The CRLF inside the first text keeps "second line" on page 1.
    EXPECT_NE(pageText(*pdf, 1).find("second line"), std::string::npos);
    // The job's json file records the document name passed to openPagePrinter.
    EXPECT_NE(
        vm::platform::fs::readBytes(m_spool.spool() / "Dot" / "job-0001.json").find("report.prn"), std::string::npos);
}

TEST_F(QtPagePrinterTest, PageSizeFollowsThePrinterSettings)
{
    struct Case {
        const char16_t* PL;  // null: settings never stored
        int16_t Page_Sz;
        const char* pageSize;
    };
    // With no stored settings, the page is A4 portrait. "L" swaps A4 to 842 x 595, Page_Sz 1 gives
    // letter, and "L" with 5 gives 1008 x 612.
    const Case cases[] = {
        { nullptr, 0, "595 x 842 pts (A4)" },
        { u"L", 0, "842 x 595 pts (A4)" },
        { u"P", 1, "612 x 792 pts (letter)" },
        { u"L", 5, "1008 x 612 pts" },
    };
    for (const auto& c : cases) {
        // The settings are removed before each case, so one case's orientation cannot carry over,
        // and the null case really has nothing stored.
        stdfs::remove(m_spool.spool() / "Dot" / ".settings");
        if (c.PL)
            vm::print::SetPrinterOrientation(c.PL, c.Page_Sz);
        const auto pdf = print({ box(u"Page") });
        ASSERT_TRUE(pdf) << c.pageSize;
        EXPECT_EQ(pdfInfo(*pdf, "Page size"), c.pageSize);
        stdfs::remove(*pdf);
        stdfs::remove(m_spool.spool() / "Dot" / "job-0001.json");
    }
}

// A 136-column ledger on A4 portrait, and a page of 90 lines, are scaled to fit the
// printable area: the last column and the last line are printed, not cut.
TEST_F(QtPagePrinterTest, APageLargerThanThePaperIsScaledToFit)
{
    std::u16string wide;
    // The loop runs for column 0 through 120, 13 groups of ten dots (130 characters); LASTCOLUMN
    // brings the line to 140.
    for (int column = 0; column + 10 <= 130; column += 10)
        wide += u"..........";
    wide += u"LASTCOLUMN";
    std::u16string tall;
    // This writes 89 lines of "line", and LASTLINE makes the 90th.
    for (int line = 1; line < 90; ++line)
        tall += u"line\r\n";
    tall += u"LASTLINE";
    for (const auto& [text, last] : { std::pair { wide, "LASTCOLUMN" }, std::pair { tall, "LASTLINE" } }) {
        const auto pdf = print({ box(text) });
        ASSERT_TRUE(pdf) << last;
        // The paper stays A4; the content is scaled rather than the page size changed.
        EXPECT_EQ(pdfInfo(*pdf, "Page size"), "595 x 842 pts (A4)");
        EXPECT_NE(pageText(*pdf, 1).find(last), std::string::npos) << pageText(*pdf, 1);
        stdfs::remove(*pdf);
        stdfs::remove(m_spool.spool() / "Dot" / "job-0001.json");
    }
}

TEST_F(QtPagePrinterTest, PrintsTheSelectionOrAllTextWhenNothingIsSelected)
{
    struct Case {
        int32_t selStart;
        int32_t selLength;
        std::vector<std::string> printed;
        std::vector<std::string> left;
    };
    // A zero length prints all text, even from offset 12. A length past the end, 12 + 100, stops
    // at the text's end and prints "east".
    const Case cases[] = {
        { 0, 0, { "north", "south", "east" }, {} },
        { 6, 5, { "south" }, { "north", "east" } },
        { 0, 5, { "north" }, { "south", "east" } },
        { 12, 100, { "east" }, { "north", "south" } },
        { 12, 0, { "north", "south", "east" }, {} },
    };
    for (const auto& c : cases) {
        RichText page = box(u"north south east");
        page.setSelStart(c.selStart);
        page.setSelLength(c.selLength);
        const auto pdf = print({ page });
        ASSERT_TRUE(pdf);
        const std::string text = pageText(*pdf, 1);
        for (const auto& word : c.printed)
            EXPECT_NE(text.find(word), std::string::npos) << c.selStart << "+" << c.selLength << ": " << text;
        for (const auto& word : c.left)
            EXPECT_EQ(text.find(word), std::string::npos) << c.selStart << "+" << c.selLength << ": " << text;
        stdfs::remove(*pdf);
        stdfs::remove(m_spool.spool() / "Dot" / "job-0001.json");
    }
}

TEST_F(QtPagePrinterTest, JobsThatPrintNothingLeaveNothing)
{
    struct Case {
        const char* what;
        int pages;
        bool finished;
    };
    const Case cases[] = {
        { "no page, finished", 0, true },
        { "no page, abandoned", 0, false },
        { "two pages, abandoned", 2, false },
    };
    for (const auto& c : cases) {
        {
            auto job = vm::viewer::openPagePrinter(u"Dot", u"report.prn");
            ASSERT_TRUE(job) << c.what;
            for (int page = 0; page < c.pages; ++page)
                job->printPage(box(u"Page"));
            std::u16string reason;
            if (c.finished) {
                EXPECT_TRUE(job->finish(reason)) << c.what;
            }
        }
        EXPECT_TRUE(m_spool.jobFiles().empty()) << c.what;
    }
}

TEST_F(QtPagePrinterTest, OnlyInstalledPrintersOpen)
{
    struct Case {
        const char16_t* name;
        bool opens;
    };
    // Names match without regard to case and may carry a "spool:" prefix; unknown and empty names
    // give no job.
    const Case cases[]
        = { { u"Dot", true }, { u"dot", true }, { u"spool:Dot", true }, { u"Nowhere", false }, { u"", false } };
    for (const auto& c : cases)
        EXPECT_EQ(vm::viewer::openPagePrinter(c.name, u"doc") != nullptr, c.opens) << vm::automation::toUtf8(c.name);
}

TEST(PrintedPart, CopiesTheSelectedTextWithItsFormats)
{
    RichText source = box(u"plain BOLD tiny");
    // The font size is set before the text is set again; the expected runs below all carry size 9.
    source.setFontSize(9);
    source.setText(u"plain BOLD tiny");
    source.setSelStart(6);
    source.setSelLength(4);
    source.setSelBold(true);
    source.setSelColor(128);
    // Characters 11-15 get size 1 and colour 16777215, the format the test calls hidden.
    source.setSelStart(11);
    source.setSelLength(4);
    source.setSelFontSize(1);
    source.setSelColor(16777215);

    struct Case {
        int32_t selStart;
        int32_t selLength;
        std::u16string text;
        std::vector<vm::richtext::Run> runs;
    };
    const vm::richtext::CharFormat plain { 0, false, false, 9 };
    const vm::richtext::CharFormat bold { 128, true, false, 9 };
    const vm::richtext::CharFormat hidden { 16777215, false, false, 1 };
    const Case cases[] = {
        { 6, 4, u"BOLD", { { 0, 4, bold } } },
        { 4, 8, u"n BOLD t", { { 0, 2, plain }, { 2, 4, bold }, { 6, 1, plain }, { 7, 1, hidden } } },
        { 0, 0, u"plain BOLD tiny", { { 0, 6, plain }, { 6, 4, bold }, { 10, 1, plain }, { 11, 4, hidden } } },
    };
    for (const auto& c : cases) {
        source.setSelStart(c.selStart);
        source.setSelLength(c.selLength);
        const RichText part = printedPart(source);
        EXPECT_EQ(part.text(), c.text);
        EXPECT_EQ(part.runs(), c.runs) << vm::automation::toUtf8(c.text);
        // The part keeps the source's font size of 9, and its own selection is empty.
        EXPECT_EQ(part.fontSize(), 9);
        EXPECT_EQ(part.selLength(), 0);
    }
}

}  // namespace
