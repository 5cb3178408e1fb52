#include "capture/JobHandlers.h"

#include <optional>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "escp/DataKind.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/RawJobRecorder.h"
#include "print/PrintFile.h"
#include "print/PrinterMargins.h"

namespace vm::capture {

namespace stdfs = std::filesystem;
using platform::spool::JobFate;

namespace {

std::string pagesText(int pages)
{
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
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
            return { false, automation::errorLine(error) };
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
            return { false, automation::errorLine(error) };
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
                try {
                    document = rawJob(file);
                } catch (const automation::AutomationError& error) {
                    return { false, automation::errorLine(error) };
                }
                kind = platform::spool::DocumentKind::Raw;
                sent = "sent to " + queue() + " as it is";
            } else {
                int pages = 0;
                try {
                    pages = escp::streamPaperPdf(
                        { file }, [&](std::string_view bytes) { document.append(bytes); }, m_printer, m_paper);
                } catch (const automation::AutomationError& error) {
                    return { false, automation::errorLine(error) };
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
    // by line. Raises what the job met.
    std::string rawJob(const stdfs::path& file)
    {
        platform::spool::RawJobRecorder recorder;
        print::RawPrintJob job;
        job.file = automation::fromUtf8(file.string());
        job.printer = m_destination.deviceName;
        const automation::Outcome outcome
            = print::printRawJob(job, print::PrintContext { settings::Edition::Current, nullptr, nullptr, &recorder });
        if (!outcome)
            throw outcome.error();
        return recorder.job();
    }

    platform::spool::PrinterInfo m_destination;
    platform::spool::DriverTarget m_target;
    bool m_raw;
    std::string m_pages;
};

}  // namespace

std::unique_ptr<JobHandler> pdfMaker(stdfs::path outputs, escp::InterpreterOptions printer, escp::PaperOptions paper)
{
    return std::make_unique<PdfMaker>(std::move(outputs), std::move(printer), std::move(paper));
}

std::unique_ptr<JobHandler> jobSender(platform::spool::PrinterInfo destination, bool raw,
    escp::InterpreterOptions printer, escp::PaperOptions paper, std::string pages)
{
    return std::make_unique<JobSender>(
        std::move(destination), raw, std::move(printer), std::move(paper), std::move(pages));
}

}  // namespace vm::capture
