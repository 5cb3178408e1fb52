/*
 * Sends a print file to the spooler as one raw job, with printer set-up codes around its text.
 * printRawJob checks the file and the paper height, opens a LineReader before the printer,
 * resolves the printer name, then runs sendJob between startDoc/startPage and endPage/endDoc.
 * sendJob drives a JobWriter, which keeps the first refusal from the spooler and drops every later
 * piece, so the status read after sendJob is the job's status. PrintFile turns its flag bytes into
 * a RawPrintJob, lets useStoredTear replace the tear amounts, copies them back to the caller and
 * shows any failure in a message box.
 */
#include "print/PrintFile.h"

#include <memory>
#include <system_error>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "platform/ui/Ui.h"
#include "print/LineReader.h"
#include "print/TearAmounts.h"
#include "settings/ReportViewKeys.h"
#include "util/ControlCodes.h"
#include "util/FileNames.h"

namespace vm::print {

namespace {

using platform::spool::RawPrinter;
using platform::spool::SpoolStatus;
using settings::Edition;

constexpr std::string_view CrLf = "\r\n";
constexpr std::string_view Pica = "\x1B\x50";
constexpr std::string_view DraftQuality = { "\x1B\x78\x00", 3 };
constexpr std::string_view EscEmC = "\x1B\x19\x43";
constexpr std::string_view ReverseFeed72 = "\x1B\x6A\x48";
constexpr std::string_view ReverseFeed216 = "\x1B\x6A\xD8";
constexpr std::string_view BoldOn = "\x1B\x45";
constexpr std::string_view BoldOff = "\x1B\x46";
constexpr int FirstEditionReverseFeeds = 2;
constexpr int FirstEditionTearOutLines = 10;

// Converts text such as the heading or the DOSEFONTcHR codes to bytes in the system code page; the
// file's own lines never pass through here and go out unchanged.
std::string codeBytes(std::u16string_view code)
{
    return platform::fs::systemCodePage().encode(code);
}

// The set-up and text of one job, in the order the printer receives them.
class JobWriter {
public:
    JobWriter(RawPrinter& printer, Edition edition, uint8_t minusOneLine)
        : m_printer(printer)
        , m_firstEdition(edition == Edition::First)
        , m_minusOneLine(minusOneLine == 1)
    { }

    // Once a write has failed, m_status keeps that failure and every later piece is skipped, so
    // callers may keep calling send and check status() once at the end.
    void send(std::string_view piece)
    {
        if (m_status)
            m_status = m_printer.write(piece);
    }
    const SpoolStatus& status() const { return m_status; }

    void sendLine(std::string_view line)
    {
        // A form feed that ends the line starts the next page, so no CR LF follows it;
        // text after a form feed ("\fTERMS") is a line of its own and keeps its CR LF.
        const bool endsWithFormFeed = !line.empty() && line.back() == '\f';
        // The view `line` points into the LineReader's buffer, so it is copied into the reused
        // m_scratch before anything more is read.
        m_scratch.assign(line);
        // The first edition ends every line with CR LF, form-feed lines included.
        if (m_firstEdition) {
            m_scratch += CrLf;
            // m_firstLine is never reset between copies, so only the first line of the first copy
            // gets the extra CR LF.
            if (m_minusOneLine && m_firstLine)
                m_scratch += CrLf;
        } else if (!endsWithFormFeed) {
            m_scratch += CrLf;
        }
        m_firstLine = false;
        send(m_scratch);
    }

private:
    RawPrinter& m_printer;
    bool m_firstEdition;
    bool m_minusOneLine;
    bool m_firstLine = true;
    // Starts as done so that the first send goes through; afterwards it holds the status of the
    // first write that failed.
    SpoolStatus m_status = SpoolStatus::done();
    std::string m_scratch;
};

// The job's set-up as sendJob uses it; condensed and semiCondensed are 1 for set, because
// printRawJob fills them from the job's booleans.
struct JobSettings {
    int16_t paperHeight;
    bool draft;
    uint8_t condensed;
    uint8_t semiCondensed;
    uint8_t copies;
    bool tear;
    uint8_t tearIn;
    uint8_t tearOut;
};

// Rows 1 to 11 of the job: set-up, the file `copies` times, tear-out. Stops early once
// the spooler has refused a piece.
void sendJob(
    JobWriter& job, LineReader& lines, const JobSettings& settings, const std::u16string& heading, Edition edition)
{
    const util::DOSEFONTcHR codes;
    const bool firstEdition = edition == Edition::First;
    // The page-length setting; paperHeight has already been held to 0..255 by printRawJob, so the
    // char cast keeps its value as one byte.
    std::string lastSetting = { '\x1B', '\x43', '\x00', static_cast<char>(settings.paperHeight) };
    job.send(Pica);
    if (settings.draft)
        job.send(DraftQuality);
    if (settings.semiCondensed == 1)
        job.send(codeBytes(codes.C96));
    if (settings.condensed == 1)
        job.send(codeBytes(codes.Con));
    job.send(lastSetting);
    // A heading of blanks only is not sent. A heading that is sent replaces lastSetting, so the
    // piece repeated after the reverse feeds is the heading rather than the page length.
    if (!automation::trim(heading).empty()) {
        lastSetting
            = std::string(BoldOn) + std::string(CrLf) + std::string(CrLf) + codeBytes(heading) + std::string(BoldOff);
        job.send(lastSetting);
    }
    job.send(EscEmC);
    // The first edition sends reverse feeds only with tear set, always two of them. Other editions
    // send tearIn feeds whatever tear is; useStoredTear has already taken tearIn from the settings
    // when tear is on.
    if (firstEdition) {
        for (int i = 0; settings.tear && i < FirstEditionReverseFeeds; ++i)
            job.send(ReverseFeed216);
    } else {
        for (int i = 0; i < settings.tearIn; ++i)
            job.send(ReverseFeed72);
    }
    job.send(lastSetting);
    // Each copy rewinds the reader and sends every line again; a refused piece ends both loops.
    for (int copy = 1; copy <= settings.copies && job.status(); ++copy) {
        lines.rewind();
        while (job.status()) {
            const auto line = lines.next();
            if (!line)
                break;
            job.sendLine(*line);
        }
    }
    if (firstEdition) {
        for (int i = 0; settings.tear && i < FirstEditionTearOutLines; ++i)
            job.send(CrLf);
    } else {
        // Each tear-out line is 40 blanks and then CR LF, so tearOut 5 sends 5 × 42 = 210 bytes.
        const std::string blankLine = std::string(40, ' ') + std::string(CrLf);
        for (int i = 0; i < settings.tearOut; ++i)
            job.send(blankLine);
    }
}

}  // namespace

std::u16string invalidPaperHeight(std::u16string_view height)
{
    return u"The Paper Height (" + std::u16string(height) + u") must be a whole number from 0 to 255.";
}

void useStoredTear(RawPrintJob& job, const PrintContext& context)
{
    // context.settings is dereferenced only past this point, so it must be non-null when tear is
    // set outside the first edition.
    if (!job.tear || context.edition == Edition::First)
        return;
    const TearAmounts amounts = tearAmounts(settings::readReportView(*context.settings, settings::reportview::Ttt));
    job.tearIn = amounts.in;
    job.tearOut = amounts.out;
}

automation::Outcome printRawJob(const RawPrintJob& job, const PrintContext& context)
{
    using automation::AutomationError;
    namespace err = automation::err;
    const auto path = platform::fs::mapPath(job.file);
    std::error_code statError;
    // A stat error is not told apart from a missing file: both give the missing-file error.
    if (!std::filesystem::exists(path, statError))
        return AutomationError(err::FileNotFound, u"File " + job.file + u" does not exists");
    // The page length goes out as one byte; a larger value cannot be printed as asked.
    if (job.paperHeight < 0 || job.paperHeight > 255)
        return AutomationError(
            err::InvalidProcedureCall, invalidPaperHeight(automation::CStr(automation::Variant(job.paperHeight))));
    // Opened before the printer, so that a file that cannot be read creates no job.
    std::unique_ptr<LineReader> lines;
    try {
        // openForReading raises AutomationError for folders, devices, files that are too large and
        // unreadable files; all of them become the same file-access error here.
        lines = std::make_unique<LineReader>(path);
    } catch (const AutomationError&) {
        return AutomationError(err::PathFileAccessError, u"File " + job.file + u" could not be read.");
    }

    std::u16string name = job.printer;
    // With no default printer the name stays empty and is passed to printer.open as it is.
    if (name.empty()) {
        const auto& catalogue = context.catalogue ? *context.catalogue : platform::spool::backend().catalogue();
        const auto defaultPrinter = catalogue.defaultPrinter();
        name = defaultPrinter ? defaultPrinter->port : u"";
    }
    std::unique_ptr<RawPrinter> ownPrinter;
    // ownPrinter holds the backend's printer only when the context supplies none, and keeps it
    // alive until this function returns.
    RawPrinter& printer = context.printer ? *context.printer : *(ownPrinter = platform::spool::backend().rawPrinter());
    if (!printer.open(name))
        return AutomationError(err::DeviceIoError, u"The Printer Name (" + name + u") wasn't recognized.");

    JobWriter writer(printer, context.edition, job.minusOneLine ? 1 : 0);
    // The job is named after the file name part of job.file, not after the mapped path.
    SpoolStatus status = printer.startDoc(util::ParseFileName(job.file));
    if (status)
        status = printer.startPage();
    // Only LineReader's read errors (std::system_error) are caught here; the printer is closed
    // before returning, so no half-sent job stays open.
    try {
        if (status) {
            sendJob(writer, *lines,
                { job.paperHeight, job.draft, uint8_t(job.condensed), uint8_t(job.semiCondensed), job.copies, job.tear,
                    job.tearIn, job.tearOut },
                job.heading, context.edition);
            status = writer.status();
        }
    } catch (const std::system_error&) {
        printer.close();
        return AutomationError(err::PathFileAccessError, u"File " + job.file + u" could not be read.");
    }
    // endPage and endDoc run only while every earlier step has succeeded; close runs on every path
    // once open has succeeded.
    if (status)
        status = printer.endPage();
    if (status)
        status = printer.endDoc();
    printer.close();
    if (!status)
        return AutomationError(err::DeviceIoError,
            u"The Printer (" + name + u") did not accept the print job: " + automation::fromUtf8(status.reason()));
    return automation::Outcome::done();
}

bool PrintFile(const std::u16string& filePath, const std::u16string& printerName, const std::u16string& heading,
    [[maybe_unused]] int16_t& counter, [[maybe_unused]] int16_t reserved, int16_t paperHeight, bool draft,
    uint8_t condensed, uint8_t semiCondensed, uint8_t copies, uint8_t minusOneLine, uint8_t& tear, uint8_t& tearIn,
    uint8_t& tearOut, const PrintContext& context)
{
    // A flag byte counts only when it is exactly 1, so 2 or 255 mean off.
    RawPrintJob job { filePath, printerName, heading, paperHeight, draft, condensed == 1, semiCondensed == 1, copies,
        minusOneLine == 1, tear == 1, tearIn, tearOut };
    // A negative stored tear amount raises here and leaves PrintFile before any copy-back or
    // message box.
    useStoredTear(job, context);
    // The tear amounts go back to the caller before printing and stay written even when the print
    // then fails.
    tearIn = job.tearIn;
    tearOut = job.tearOut;
    const automation::Outcome outcome = printRawJob(job, context);
    if (!outcome)
        platform::ui::ui().messageBox(outcome.error().description(),
            platform::ui::msgbox::OkOnly | platform::ui::msgbox::Information, PrinterErrorTitle);
    return bool(outcome);
}

}  // namespace vm::print
