#include "cli/WatchCommand.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cli/CaptureFolder.h"
#include "cli/ErrorLine.h"
#include "cli/FolderWatch.h"
#include "cli/RawJobRecorder.h"
#include "escp/DataKind.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "platform/ui/HeadlessUi.h"
#include "print/PrintFile.h"
#include "print/PrinterMargins.h"

namespace vm::cli {

namespace stdfs = std::filesystem;
using platform::spool::JobFate;

namespace {

// How long a file that no close told of must stay unchanged to count as written.
constexpr std::chrono::milliseconds Quiet { 1000 };

std::string pagesText(int pages)
{
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// Makes `folder` (and its parents) when missing, as mkdir -p does; nullopt when it is a
// folder then, else why not (" is not a folder", " does not exist and cannot be made: ...").
std::optional<std::string> madeFolder(const stdfs::path& folder)
{
    std::error_code error;
    if (stdfs::exists(folder, error))
        return stdfs::is_directory(folder, error) ? std::nullopt : std::optional<std::string>(" is not a folder");
    if (!stdfs::create_directories(folder, error) && error)
        return " does not exist and cannot be made: " + error.message();
    return std::nullopt;
}

// What every handler shares: the printer engine's settings and the spooler's answer
// about jobs an earlier run handed over.
class PaperHandler : public JobHandler {
public:
    PaperHandler(escp::InterpreterOptions printer, escp::PaperOptions paper)
        : m_printer(std::move(printer))
        , m_paper(std::move(paper))
    { }
    JobFate fate(const std::string& reference, std::string& why) override
    {
        return platform::spool::jobFate(reference, why);
    }

protected:
    escp::InterpreterOptions m_printer;
    escp::PaperOptions m_paper;
};

// --pdf: OUTDIR/NAME.pdf, as `vm003 pdf NAME -o OUTDIR/NAME.pdf` writes it.
class PdfMaker final : public PaperHandler {
public:
    PdfMaker(stdfs::path outputs, escp::InterpreterOptions printer, escp::PaperOptions paper)
        : PaperHandler(std::move(printer), std::move(paper))
        , m_outputs(std::move(outputs))
    { }
    std::optional<stdfs::path> output(const std::string& job) const override
    {
        return m_outputs / stdfs::path(job).replace_extension(".pdf");
    }
    JobOutcome handle(
        const stdfs::path& file, const std::string& job, const platform::spool::KeepJobReference&) override
    {
        const stdfs::path pdf = *output(job);
        try {
            // A PDF put where print files go is the document already: it is passed on.
            if (escp::sniffFile(file).kind == escp::DataKind::Pdf) {
                platform::fs::writeBytesAtomically(pdf, platform::fs::readBytes(file));
                return { true, "passed the PDF on to " + pdf.string() };
            }
            const int pages = escp::writePaperPdf(file, pdf, m_printer, m_paper);
            return { true, "wrote " + pdf.string() + " (" + pagesText(pages) + ")" };
        } catch (const automation::AutomationError& error) {
            return { false, errorLine(error) };
        }
    }

private:
    stdfs::path m_outputs;
};

// --print: one job on the printer, the printed page as a PDF (as `vm003 print --render`)
// or the printer data as it is (as `vm003 print`); a PDF goes as the PDF it is.
class JobSender final : public PaperHandler {
public:
    JobSender(platform::spool::PrinterInfo destination, bool raw, escp::InterpreterOptions printer,
        escp::PaperOptions paper, std::string pages)
        : PaperHandler(std::move(printer), std::move(paper))
        , m_destination(std::move(destination))
        , m_target(platform::spool::backend().driverTarget(m_destination))
        , m_raw(raw)
        , m_pages(std::move(pages))
    {
        m_paper.margins = print::printerMargins(m_destination);
    }
    std::optional<stdfs::path> output(const std::string&) const override { return std::nullopt; }
    JobOutcome handle(
        const stdfs::path& file, const std::string& job, const platform::spool::KeepJobReference& keep) override
    {
        escp::Sniffed sniffed;
        try {
            sniffed = escp::sniffFile(file);
        } catch (const automation::AutomationError& error) {
            return { false, errorLine(error) };
        }
        std::string document;
        std::string sent;
        auto kind = platform::spool::DocumentKind::Pdf;
        switch (sniffed.kind) {
        case escp::DataKind::Empty: return { true, "empty: nothing printed" };
        case escp::DataKind::Other: return { false, "Error: " + escp::notPrinterData(file, sniffed) };
        case escp::DataKind::Pdf:
            document = platform::fs::readBytes(file);
            sent = "sent to " + queue() + " as the PDF it is";
            break;
        case escp::DataKind::PrinterData:
            if (m_raw) {
                if (auto failure = rawJob(file, document))
                    return { false, *failure };
                kind = platform::spool::DocumentKind::Raw;
                sent = "sent to " + queue() + " as it is";
            } else {
                int pages = 0;
                try {
                    pages = escp::streamPaperPdf(
                        { file }, [&](std::string_view bytes) { document.append(bytes); }, m_printer, m_paper);
                } catch (const automation::AutomationError& error) {
                    return { false, errorLine(error) };
                }
                if (pages == 0)
                    return { false, "Error: " + file.string() + " has no page in " + m_pages };
                sent = "sent " + pagesText(pages) + " to " + queue();
            }
            break;
        }
        const auto status = platform::spool::submitDocument(
            m_target, automation::fromUtf8(job), document, kind, /*copies=*/1, /*twoSided=*/false, keep);
        if (!status)
            return { false, "Error: the printer " + queue() + " refused the job: " + status.reason() };
        return { true, sent };
    }

private:
    std::string queue() const { return automation::toUtf8(m_destination.deviceName); }

    // The bytes `vm003 print FILE --printer QUEUE` sends: the set-up, then the file line
    // by line; nullopt, or why not.
    std::optional<std::string> rawJob(const stdfs::path& file, std::string& bytes)
    {
        auto& desktop = platform::ui::headlessUi();
        desktop.takeShown();
        RawJobRecorder recorder;
        int16_t counter = 0;
        uint8_t tear = 0, tearIn = 0, tearOut = 0;
        const bool handed
            = print::PrintFile(automation::fromUtf8(file.string()), m_destination.deviceName, u"", counter,
                /*reserved=*/6, /*paperHeight=*/0, /*draft=*/true, /*condensed=*/0, /*semiCondensed=*/0, /*copies=*/1,
                /*minusOneLine=*/0, tear, tearIn, tearOut,
                print::PrintContext { settings::Edition::Current, nullptr, nullptr, &recorder });
        std::string why;
        for (const auto& shown : desktop.takeShown())
            why += (why.empty() ? "" : "; ") + automation::toUtf8(shown.prompt);
        if (!handed)
            return why.empty() ? "Error: " + file.string() + " could not be printed" : "Error: " + why;
        bytes = recorder.job();
        return std::nullopt;
    }

    platform::spool::PrinterInfo m_destination;
    platform::spool::DriverTarget m_target;
    bool m_raw;
    std::string m_pages;
};

// SIGINT and SIGTERM, read from a descriptor between files instead of cutting one short.
class StopSignals {
public:
    StopSignals()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        // Before any thread starts, so that every thread leaves them to the descriptor.
        ::pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
        m_fd = ::signalfd(-1, &m_set, SFD_NONBLOCK | SFD_CLOEXEC);
        // The lease that tells whether a file is open elsewhere signals a writer that comes
        // meanwhile; the lease is dropped at once, so the signal needs no answer.
        std::signal(SIGIO, SIG_IGN);
    }
    ~StopSignals()
    {
        ::close(m_fd);
        ::pthread_sigmask(SIG_UNBLOCK, &m_set, nullptr);
    }
    int descriptor() const { return m_fd; }
    // Reads the signal, so that it is not left pending when the mask is lifted.
    bool came()
    {
        signalfd_siginfo info {};
        m_came = m_came || ::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
        return m_came;
    }

private:
    sigset_t m_set {};
    int m_fd = -1;
    bool m_came = false;
};

}  // namespace

int runWatch(const WatchOptions& options, std::ostream& err)
{
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
    if (const int bad = paperSettings(options.paper, printer, paper, err))
        return bad;
    if (options.pdfFolder.empty() == options.printer.empty()) {
        err << "Error: give --pdf OUTDIR or --print QUEUE\n";
        return 2;
    }
    const stdfs::path folder = options.folder;
    if (const auto why = madeFolder(folder)) {
        err << "Error: the capture folder " << options.folder << *why << '\n';
        return 2;
    }
    std::optional<platform::spool::PrinterInfo> queue;
    if (options.pdfFolder.empty()) {
        queue = platform::spool::findPrinter(
            platform::spool::backend().catalogue(), automation::fromUtf8(options.printer));
        if (!queue) {
            err << "Error: there is no printer named \"" << options.printer << "\"\n";
            return 1;
        }
    } else {
        if (const auto why = madeFolder(options.pdfFolder)) {
            err << "Error: --pdf " << options.pdfFolder << *why << '\n';
            return 2;
        }
        // PDFs written into the capture folder would be taken as files to convert.
        std::error_code error;
        if (stdfs::equivalent(options.pdfFolder, folder, error)) {
            err << "Error: --pdf must name a folder other than the capture folder\n";
            return 2;
        }
    }

    StopSignals stop;
    try {
        CaptureFolder capture(folder);
        std::unique_ptr<JobHandler> handler;
        if (queue)
            handler = std::make_unique<JobSender>(*queue, options.raw, printer, paper, options.paper.pages);
        else
            handler = std::make_unique<PdfMaker>(options.pdfFolder, printer, paper);
        FolderWatch watch(folder, Quiet, &CaptureFolder::isJobName);
        err << "Watching " << folder.string() << ": each file "
            << (queue ? (options.raw ? "printed as it is on " : "printed as on paper on ")
                           + automation::toUtf8(queue->deviceName)
                      : "to a PDF in " + options.pdfFolder)
            << ", then moved to done/ or failed/" << std::endl;
        capture.recover(*handler, err);
        while (!stop.came()) {
            const auto wait = watch.nextLook();
            pollfd waits[] = { { watch.descriptor(), POLLIN, 0 }, { stop.descriptor(), POLLIN, 0 } };
            if (::poll(waits, 2, wait ? static_cast<int>(wait->count()) : -1) < 0 && errno != EINTR)
                throw WatchError(std::string("cannot wait for files: ") + std::strerror(errno));
            if (waits[0].revents & POLLIN)
                watch.readEvents();
            for (const auto& name : watch.takeComplete(FolderWatch::Clock::now())) {
                if (stop.came())
                    break;
                capture.take(name, *handler, err);
            }
        }
    } catch (const std::exception& failure) {
        err << "Error: " << failure.what() << '\n';
        return 1;
    }
    err << "Stopped watching " << folder.string() << std::endl;
    return 0;
}

}  // namespace vm::cli
