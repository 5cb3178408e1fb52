/*
 * Tests PrintFile, which sends a raw job to a spooled printer. The job is a set-up sequence (Pica,
 * optional Draft, 12 cpi and Condensed, page length, EscEmC, tear-in reverse feeds), then the page
 * length again or the heading, then the file's lines for each copy, then tear-out lines. The print
 * helper wraps PrintFile's long argument list and returns the printed flag with the tear amounts
 * written back through its references. SpoolFixture stores each job as numbered json and raw files
 * and records the messages shown to the user, and MemorySettings holds the stored ReportView Ttt
 * value. Failures are checked through PrintFile's messages and through printRawJob's numbered
 * errors, and RefusingPrinter checks the spooler calls when a write fails.
 */
#include <fstream>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/spool/RawPrinter.h"
#include "print/PrintFile.h"
#include "support/SpoolFixture.h"

using vm::print::PrintContext;
using vm::print::PrintFile;
using vm::settings::Edition;
using vm::test::MemorySettings;
using vm::test::SpoolFixture;

namespace {

const std::string Pica = "\x1B\x50";
const std::string Draft = { "\x1B\x78\x00", 3 };
const std::string TwelveCpi = "\x12\x1B\x57\x20\x1B\x4D";
const std::string Condensed = "\x0F";
const std::string EscEmC = "\x1B\x19\x43";
const std::string ReverseFeed = "\x1B\x6A\x48";
const std::string ReverseFeed216 = "\x1B\x6A\xD8";
// The line sent for each tear-out step in the current and intermediate editions: 40 spaces and CR
// LF.
const std::string BlankLine = std::string(40, ' ') + "\r\n";

std::string pageLength(int inches)
{
    // The last byte is the height in inches; the cast keeps values up to 255 in one byte.
    return { '\x1B', '\x43', '\x00', static_cast<char>(inches) };
}

std::string times(int count, const std::string& piece)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += piece;
    return all;
}

// Defaults: paper height 6, one copy, every flag off, no heading, current edition.
struct Arguments {
    int16_t paperHeight = 6;
    bool draft = false;
    uint8_t condensed = 0;
    uint8_t semiCondensed = 0;
    uint8_t copies = 1;
    uint8_t minusOneLine = 0;
    uint8_t tear = 0;
    uint8_t tearIn = 0;
    uint8_t tearOut = 0;
    std::u16string heading;
    Edition edition = Edition::Current;
};

struct Outcome {
    bool printed;
    uint8_t tearIn;
    uint8_t tearOut;
};

Outcome print(const std::u16string& path, const std::u16string& printer, const Arguments& a, MemorySettings& settings,
    vm::platform::spool::RawPrinter* rawPrinter = nullptr)
{
    int16_t counter = 0;
    // Copies, because PrintFile takes the tear values by reference and may overwrite them.
    uint8_t tear = a.tear, tearIn = a.tearIn, tearOut = a.tearOut;
    // With rawPrinter null, the job goes to the spool folder the fixture reads.
    const PrintContext context { a.edition, &settings, nullptr, rawPrinter };
    const bool printed = PrintFile(path, printer, a.heading, counter, 6, a.paperHeight, a.draft, a.condensed,
        a.semiCondensed, a.copies, a.minusOneLine, tear, tearIn, tearOut, context);
    return { printed, tearIn, tearOut };
}

}  // namespace

TEST(PrintFile, SendsTheSetUpAndTheFileByteForByte)
{
    const std::string heading = "\x1B\x45\r\n\r\n SALES \x1B\x46";
    struct Case {
        const char* what;
        std::string file;
        Arguments arguments;
        const char16_t* Ttt;  // stored setting; none when null
        std::string expected;
    };
    // A stored Ttt of "0305" with tear 1 gives 03 reverse feeds before the text and 05 blank lines
    // after it. With tear 0, the caller's tearIn and tearOut are used instead. A line that is only
    // a form feed, or that ends in one, goes out without CR LF. The first edition sends two
    // ReverseFeed216 and ten bare CR LFs, ends every line with CR LF, and adds one extra CR LF
    // after the first line of the first copy when minusOneLine is 1.
    const Case cases[] = {
        { "three one-letter lines, two copies, no flags", "A\r\nB\r\nC\r\n", { .copies = 2 }, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\nB\r\nC\r\nA\r\nB\r\nC\r\n" },
        { "no copies: set-up and tear-out only", "A\r\n", { .draft = true, .copies = 0, .tear = 1 }, u"0102",
            Pica + Draft + pageLength(6) + EscEmC + ReverseFeed + pageLength(6) + BlankLine + BlankLine },
        { "a line holding only a form feed is the single byte 0C", "P1\r\n\f\r\nP2\r\n", {}, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "P1\r\n\fP2\r\n" },
        { "text ending with a form feed goes out without CR LF", "Total\f\r\nNext\r\n", {}, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "Total\fNext\r\n" },
        { "text after a form feed keeps its CR LF, so the next line is not glued to it",
            "\fTERMS\r\n1. Goods once sold\r\n", {}, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "\fTERMS\r\n1. Goods once sold\r\n" },
        { "tear 0305: three reverse feeds, five blank lines", "A\r\n", { .tear = 1 }, u"0305",
            Pica + pageLength(6) + EscEmC + times(3, ReverseFeed) + pageLength(6) + "A\r\n" + times(5, BlankLine) },
        { "tear on without a stored Ttt", "A\r\n", { .tear = 1 }, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\n" },
        { "tear off ignores a stored Ttt", "A\r\n", { .tear = 0 }, u"0305",
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\n" },
        { "tear off sends the amounts the caller gives", "A\r\n", { .tear = 0, .tearIn = 1, .tearOut = 2 }, u"0305",
            Pica + pageLength(6) + EscEmC + ReverseFeed + pageLength(6) + "A\r\n" + BlankLine + BlankLine },
        { "a tear flag other than 1 is off", "A\r\n", { .tear = 2 }, u"0305",
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\n" },
        { "a heading after the page length and again after the tear-in steps", "A\r\n",
            { .tear = 1, .heading = u" SALES " }, u"0100",
            Pica + pageLength(6) + heading + EscEmC + ReverseFeed + heading + "A\r\n" },
        { "a blank heading is not sent", "A\r\n", { .heading = u"   " }, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\n" },
        { "12 cpi before condensed, after draft", "A\r\n", { .draft = true, .condensed = 1, .semiCondensed = 1 },
            nullptr, Pica + Draft + TwelveCpi + Condensed + pageLength(6) + EscEmC + pageLength(6) + "A\r\n" },
        { "flag bytes other than 1 are off", "A\r\n", { .condensed = 2, .semiCondensed = 255 }, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\n" },
        { "lines end at CR or CR LF; a lone LF stays; the last line may lack its end",
            "a\nb\rc\r\n\r\n\x1B\x45X\x1B\x46\r\nlast", {}, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "a\nb\r\nc\r\n\r\n\x1B\x45X\x1B\x46\r\nlast\r\n" },
        { "paper heights 0 and 255 are one byte", "", { .paperHeight = 255 }, nullptr,
            Pica + pageLength(255) + EscEmC + pageLength(255) },
        { "paper height 0", "", { .paperHeight = 0 }, nullptr, Pica + pageLength(0) + EscEmC + pageLength(0) },
        { "bytes above 7F pass unchanged", "\x80\x81\x8D\xA0\xFF\r\n", {}, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "\x80\x81\x8D\xA0\xFF\r\n" },
        { "the intermediate edition prints as the current one", "A\r\n",
            { .tear = 1, .edition = Edition::Intermediate }, u"0305",
            Pica + pageLength(6) + EscEmC + times(3, ReverseFeed) + pageLength(6) + "A\r\n" + times(5, BlankLine) },
        { "first edition: fixed tear feeds, CR LF after every line, minus-one-line once per job", "A\r\n\f\r\nB",
            { .copies = 2, .minusOneLine = 1, .tear = 1, .edition = Edition::First }, u"0305",
            Pica + pageLength(6) + EscEmC + ReverseFeed216 + ReverseFeed216 + pageLength(6) + "A\r\n\r\n\f\r\nB\r\n"
                + "A\r\n\f\r\nB\r\n" + times(10, "\r\n") },
        { "first edition without tear or minus-one-line", "A\f\r\nB\r\n",
            { .minusOneLine = 2, .edition = Edition::First }, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\f\r\nB\r\n" },
        { "minus-one-line has no effect in the current edition", "A\r\nB\r\n", { .minusOneLine = 1 }, nullptr,
            Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\nB\r\n" },
    };
    for (const auto& c : cases) {
        SpoolFixture spool;
        MemorySettings settings;
        // Cases with a null Ttt print with no stored tear amounts.
        if (c.Ttt)
            settings.write(u"ReportView", u"Ttt", c.Ttt);
        const auto path = spool.file("report.prn", c.file);
        EXPECT_TRUE(print(path, u"Dot", c.arguments, settings).printed) << c.what;
        // Exactly one job, number 0001, holding its metadata and its raw bytes.
        EXPECT_EQ(spool.jobFiles(), (std::vector<std::string> { "job-0001.json", "job-0001.raw" })) << c.what;
        EXPECT_EQ(spool.job(1), c.expected) << c.what;
        EXPECT_TRUE(SpoolFixture::messages().empty()) << c.what;
    }
}

TEST(PrintFile, WritesTheStoredTearAmountsBack)
{
    struct Case {
        uint8_t tear;
        Edition edition;
        uint8_t tearIn, tearOut;
    };
    // The arguments come in as 7 and 8; only tear 1 outside the first edition replaces them.
    const Case cases[] = {
        { 1, Edition::Current, 3, 5 },
        { 1, Edition::Intermediate, 3, 5 },
        { 1, Edition::First, 7, 8 },
        { 0, Edition::Current, 7, 8 },
    };
    for (const auto& c : cases) {
        SpoolFixture spool;
        MemorySettings settings;
        settings.write(u"ReportView", u"Ttt", u"0305");
        // The file is missing, so nothing prints; the stored amounts must still be written back,
        // so they are read before the file is checked.
        const auto outcome = print(u"/nonexistent/report.prn", u"Dot",
            { .tear = c.tear, .tearIn = 7, .tearOut = 8, .edition = c.edition }, settings);
        EXPECT_FALSE(outcome.printed);
        EXPECT_EQ(outcome.tearIn, c.tearIn) << int(c.tear);
        EXPECT_EQ(outcome.tearOut, c.tearOut) << int(c.tear);
    }
}

TEST(PrintFile, ReportsFailuresAndCreatesNoJob)
{
    struct Case {
        const char* what;
        bool createFile;
        std::u16string printer;
        int16_t paperHeight;
        std::vector<std::string> printers;
        std::u16string message;  // with "<path>" for the file's path
    };
    // Each message is prefixed "Printer Error Information|". An empty printer name with no
    // printers fails as an unrecognised name, and the paper height must be 0 to 255.
    const Case cases[] = {
        { "missing file", false, u"Dot", 6, { "Dot" }, u"File <path> does not exists" },
        { "unknown printer", true, u"Nope", 6, { "Dot" }, u"The Printer Name (Nope) wasn't recognized." },
        { "no printer name and no printers", true, u"", 6, {}, u"The Printer Name () wasn't recognized." },
        { "paper height above a byte", true, u"Dot", 256, { "Dot" },
            u"The Paper Height (256) must be a whole number from 0 to 255." },
        { "negative paper height", true, u"Dot", -1, { "Dot" },
            u"The Paper Height (-1) must be a whole number from 0 to 255." },
    };
    for (const auto& c : cases) {
        SpoolFixture spool(c.printers);
        MemorySettings settings;
        const auto path = c.createFile ? spool.file("report.prn", "A\r\n") : u"/nonexistent/report.prn";
        EXPECT_FALSE(print(path, c.printer, { .paperHeight = c.paperHeight }, settings).printed) << c.what;
        std::u16string expected = c.message;
        // "<path>" is six characters and is replaced by the path used.
        if (const auto at = expected.find(u"<path>"); at != std::u16string::npos)
            expected.replace(at, 6, path);
        EXPECT_EQ(SpoolFixture::messages(), std::vector<std::u16string> { u"Printer Error Information|" + expected })
            << c.what;
        // A failed call must leave no job file with any printer.
        for (const auto& printer : c.printers)
            EXPECT_TRUE(spool.jobFiles(printer).empty()) << c.what;
    }
}

// The typed core returns each failure with its number and shows nothing: the message box
// is PrintFile's alone.
TEST(PrintRawJob, ReturnsEachFailureWithItsNumberAndShowsNothing)
{
    struct Case {
        const char* what;
        bool createFile;
        std::u16string printer;
        int16_t paperHeight;
        int number;
    };
    // Each failure has its own number, and 0 marks the case that prints.
    const Case cases[] = {
        { "missing file", false, u"Dot", 6, 53 },
        { "unknown printer", true, u"Nope", 6, 57 },
        { "paper height above a byte", true, u"Dot", 256, 5 },
        { "printed", true, u"Dot", 6, 0 },
    };
    for (const auto& c : cases) {
        SpoolFixture spool({ "Dot" });
        MemorySettings settings;
        vm::print::RawPrintJob job;
        job.file = c.createFile ? spool.file("report.prn", "A\r\n") : u"/nonexistent/report.prn";
        job.printer = c.printer;
        job.paperHeight = c.paperHeight;
        // Fields not given in the PrintContext keep their defaults.
        const auto outcome = vm::print::printRawJob(job, PrintContext { Edition::Current, &settings });
        EXPECT_EQ(bool(outcome), c.number == 0) << c.what;
        if (!outcome) {
            EXPECT_EQ(outcome.error().number(), c.number) << c.what;
        }
        EXPECT_TRUE(SpoolFixture::messages().empty()) << c.what;
        // A job file exists only when the outcome is a success.
        EXPECT_EQ(spool.jobFiles("Dot").empty(), c.number != 0) << c.what;
    }
}

TEST(PrintFile, AFolderIsNotAPrintableFile)
{
    SpoolFixture spool;
    MemorySettings settings;
    const auto folder = vm::automation::fromUtf8(spool.root().string());
    // A folder fails with "could not be read", not the missing-file message.
    EXPECT_FALSE(print(folder, u"Dot", {}, settings).printed);
    EXPECT_EQ(SpoolFixture::messages(),
        std::vector<std::u16string> { u"Printer Error Information|File " + folder + u" could not be read." });
    EXPECT_TRUE(spool.jobFiles().empty());
}

TEST(PrintFile, AnEmptyPrinterNameUsesTheDefaultPrintersPort)
{
    SpoolFixture spool({ "Alpha", "Dot" });
    // The default file names Dot and gives it a port file. Although Alpha is listed first, an
    // empty printer name must send the job to Dot.
    std::ofstream(spool.spool() / ".default") << "Dot";
    std::ofstream(spool.spool() / "Dot" / ".port") << "LPT1:";
    MemorySettings settings;
    EXPECT_TRUE(print(spool.file("report.prn", "A\r\n"), u"", {}, settings).printed);
    // The port file stays in Dot's folder next to the job files.
    EXPECT_EQ(spool.jobFiles("Dot"), (std::vector<std::string> { ".port", "job-0001.json", "job-0001.raw" }));
    EXPECT_TRUE(spool.jobFiles("Alpha").empty());
}

TEST(PrintFile, TheDocumentIsNamedAfterTheFileNameOfADosPath)
{
    SpoolFixture spool;
    MemorySettings settings;
    std::filesystem::create_directories(spool.root() / "c" / "reports");
    vm::platform::fs::writeBytesAtomically(spool.root() / "c" / "reports" / "day.prn", "A\r\n");
    // The DOS path maps to root/c/reports/day.prn in lower case, and the printer name "dot" is
    // accepted for Dot here.
    EXPECT_TRUE(print(u"C:\\Reports\\Day.PRN", u"dot", {}, settings).printed);
    const auto info = nlohmann::json::parse(spool.job(1, "json"));
    // The document name keeps the case the caller gave, "Day.PRN".
    EXPECT_EQ(info["document"], "Day.PRN");
    EXPECT_EQ(spool.job(1), Pica + pageLength(6) + EscEmC + pageLength(6) + "A\r\n");
}

namespace {

// A spooler that takes a number of writes and then refuses, recording the calls.
class RefusingPrinter final : public vm::platform::spool::RawPrinter {
public:
    using SpoolStatus = vm::platform::spool::SpoolStatus;

    // The number of write calls that succeed; every later write fails with "disk full".
    explicit RefusingPrinter(int acceptedWrites)
        : m_accepted(acceptedWrites)
    { }
    SpoolStatus open(std::u16string_view) override { return log("open"); }
    SpoolStatus startDoc(std::u16string_view) override { return log("startDoc"); }
    SpoolStatus startPage() override { return log("startPage"); }
    SpoolStatus write(std::string_view) override
    {
        static_cast<void>(log("write"));
        // Post-decrement: with 0 the first write fails, and with 5 the sixth does.
        return m_accepted-- > 0 ? SpoolStatus::done() : SpoolStatus::failed("disk full");
    }
    SpoolStatus endPage() override { return log("endPage"); }
    SpoolStatus endDoc() override { return log("endDoc"); }
    void close() override { static_cast<void>(log("close")); }

    std::string calls;

private:
    // A call equal to the last recorded one is not added again, so a run of writes appears as one
    // "write".
    SpoolStatus log(const char* call)
    {
        if (!calls.ends_with(call))
            calls += std::string(calls.empty() ? "" : " ") + call;
        return SpoolStatus::done();
    }
    int m_accepted;
};

}  // namespace

TEST(PrintFile, ASpoolerThatRefusesTheJobIsToldToDropIt)
{
    // Refused at the set-up and in the middle of the text: the job is closed without
    // being ended, which cancels it, and the user is told.
    for (const int accepted : { 0, 5 }) {
        SpoolFixture spool;
        MemorySettings settings;
        RefusingPrinter printer(accepted);
        EXPECT_FALSE(print(spool.file("report.prn", "A\r\nB\r\nC\r\nD\r\n"), u"Dot", {}, settings, &printer).printed);
        // No endPage or endDoc follows the failed write, only close, and a single message is
        // shown.
        EXPECT_EQ(printer.calls, "open startDoc startPage write close") << accepted;
        EXPECT_EQ(SpoolFixture::messages(),
            std::vector<std::u16string> {
                u"Printer Error Information|The Printer (Dot) did not accept the print job: disk full" });
    }
}
