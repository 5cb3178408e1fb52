#include "cli/PrintCommand.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "escp/DataKind.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfOverlay.h"
#include "platform/spool/Backend.h"
#include "platform/spool/PdfJob.h"
#include "print/PrintFile.h"
#include "print/PrinterMargins.h"
#include "server/ObjectFactory.h"
#include "settings/ViewerSettings.h"

namespace vm::cli {

CLI::App* addPrintCommand(CLI::App& app, PrintOptions& options)
{
    auto* print = app.add_subcommand(
        "print", "Print a file directly as raw ESC/P through the spooler (CUPS, or the spool folder VM003_SPOOL_DIR)");
    print->add_option("file", options.file, "The print file")->required();
    print->add_option("--printer", options.printer, "Printer name (default: the default printer)");
    print->add_option("--progid", options.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    print->add_flag("--tear", options.tear, "Tear-off feeding, with the amounts stored in the settings");
    print->add_flag("--cpi12", options.cpi12, "12 characters per inch (semi-condensed)");
    print->add_flag("--cpi17", options.cpi17, "17 characters per inch (condensed)");
    print
        ->add_option("--page-length", options.pageLength,
            "Page length in inches, 1 to 22; 0 sets none (ESC C NUL 0, which printers ignore)")
        ->capture_default_str();
    print->add_flag("--render", options.render,
        "Print the page as the dot-matrix printer would, rendered by the printer engine, as a PDF job any printer "
        "takes (the options below go with it)");
    print->add_option("--copies", options.copies, "Copies of a rendered job, 1 to 999")->capture_default_str();
    print->add_option("--pages", options.paper.pages, "The forms of a rendered job, such as 1-3,5,8-");
    print->add_option("--pins", options.paper.pins, "24 or 9 (rendered)")->capture_default_str();
    print->add_option("--codepage", options.paper.codePage, "The printer's character table (rendered)")
        ->capture_default_str();
    print->add_option("--paper", options.paper.paper, "a4, letter, legal, form or WxHin/WxHmm (rendered)");
    print->add_flag("--landscape", options.paper.landscape, "Turn the paper across (rendered)");
    print
        ->add_option(
            "--fit", options.paper.fit, "printable (inside the printer's printable area), auto or none (rendered)")
        ->capture_default_str();
    print->add_option("--form-length", options.paper.formLength, "Form length in inches (rendered)")
        ->capture_default_str();
    print->add_option("--overlay", options.paper.overlay, "A PDF or PNG drawn under every page (rendered)");
    addAlignmentOptions(print, options.paper);
    return print;
}

using namespace automation;

namespace {

std::string pagesText(int pages)
{
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// The printer a job goes to, or nullopt with the reason on `err`.
std::optional<platform::spool::PrinterInfo> destination(const PrintOptions& options, std::ostream& err)
{
    const std::u16string wanted
        = options.printer.empty() ? platform::spool::currentPrinter() : fromUtf8(options.printer);
    auto found = platform::spool::findPrinter(platform::spool::backend().catalogue(), wanted);
    if (!found)
        err << "Error: there is no printer named \"" << toUtf8(wanted) << "\"\n";
    return found;
}

int sendPdf(const PrintOptions& options, const platform::spool::PrinterInfo& printer, const std::string& pdf,
    const std::string& what, std::ostream& out, std::ostream& err)
{
    const std::filesystem::path input = platform::fs::toPath(fromUtf8(options.file));
    const auto sent = platform::spool::submitPdf(platform::spool::backend().driverTarget(printer),
        platform::fs::fromPath(input.filename()), pdf, options.copies);
    if (!sent) {
        err << "Error: the printer " << toUtf8(printer.deviceName) << " refused the job: " << sent.reason() << '\n';
        return 1;
    }
    out << "Sent " << what << " of " << options.file << " to " << toUtf8(printer.deviceName) << '\n';
    return 0;
}

// A file that is a PDF already goes to the printer as it is.
int sendPdfFile(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    const auto printer = destination(options, err);
    if (!printer)
        return 1;
    std::string pdf;
    int pages = 0;
    try {
        pdf = platform::fs::readBytes(platform::fs::toPath(fromUtf8(options.file)));
        pages = platform::pdf::pageCount(pdf);
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    } catch (const platform::pdf::PdfError& error) {
        err << "Error: " << options.file << " is a PDF that cannot be read: " << error.what() << '\n';
        return 1;
    }
    return sendPdf(options, *printer, pdf, "the PDF's " + pagesText(pages), out, err);
}

int runRenderedPrint(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    escp::InterpreterOptions printerData;
    escp::PaperOptions paper;
    if (const int bad = paperSettings(options.paper, printerData, paper, err))
        return bad;
    const auto printer = destination(options, err);
    if (!printer)
        return 1;
    paper.margins = print::printerMargins(*printer);
    const std::filesystem::path input = platform::fs::toPath(fromUtf8(options.file));
    std::string pdf;
    int pages = 0;
    try {
        pages = escp::streamPaperPdf(
            { input }, [&](std::string_view bytes) { pdf.append(bytes); }, printerData, paper);
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    } catch (const platform::pdf::PdfError& error) {
        err << "Error: the pages of " << options.file << " cannot be made: " << error.what() << '\n';
        return 1;
    }
    if (pages == 0) {
        err << "Error: " << options.file << " has no page in " << options.paper.pages << '\n';
        return 1;
    }
    return sendPdf(options, *printer, pdf, pagesText(pages), out, err);
}

int runRawPrint(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    const auto edition = server::editionForProgId(fromUtf8(options.progId));
    if (!edition) {
        err << automation::errorLine(AutomationError(automation::err::CannotCreateObject)) << '\n';
        return 1;
    }
    print::RawPrintJob job;
    job.file = fromUtf8(options.file);
    job.printer = fromUtf8(options.printer);
    if (job.printer.empty()) {
        if (const auto printer = platform::spool::backend().catalogue().defaultPrinter())
            job.printer = printer->deviceName;
    }
    job.paperHeight = static_cast<int16_t>(options.pageLength);
    job.condensed = options.cpi17;
    job.semiCondensed = options.cpi12;
    job.tear = options.tear;
    const auto store = settings::makeViewerSettingsStore(*edition);
    const print::PrintContext context { *edition, store.get() };
    try {
        print::useStoredTear(job, context);
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    }
    if (const automation::Outcome outcome = print::printRawJob(job, context); !outcome) {
        err << toUtf8(print::PrinterErrorTitle) << ": " << toUtf8(outcome.error().description()) << '\n';
        return 1;
    }
    out << "Sent " << options.file << " to " << (options.printer.empty() ? "the default printer" : options.printer)
        << '\n';
    return 0;
}

}  // namespace

int runPrint(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.copies < 1 || options.copies > 999) {
        err << "Error: --copies must be from 1 to 999, not " << options.copies << '\n';
        return 2;
    }
    // ESC C NUL n sets a page length of 1 to 22 inches; 0 sends no length of its own.
    if (!options.render && (options.pageLength < 0 || options.pageLength > 22)) {
        err << "Error: --page-length must be a whole number of inches from 1 to 22, or 0 for none\n";
        return 2;
    }
    if (!options.render && options.cpi12 && options.cpi17) {
        err << "Error: --cpi12 and --cpi17 choose different pitches; give one of them\n";
        return 2;
    }
    // What is not printer data is not sent as such: a picture would come out as pages of
    // noise, a PDF as its bytes.
    escp::Sniffed sniffed;
    try {
        sniffed = escp::sniffFile(platform::fs::toPath(fromUtf8(options.file)));
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    }
    switch (sniffed.kind) {
    case escp::DataKind::Empty: out << options.file << " is empty: nothing is printed\n"; return 0;
    case escp::DataKind::Other: err << "Error: " << escp::notPrinterData(options.file, sniffed) << '\n'; return 1;
    case escp::DataKind::Pdf: return sendPdfFile(options, out, err);
    case escp::DataKind::PrinterData: break;
    }
    return options.render ? runRenderedPrint(options, out, err) : runRawPrint(options, out, err);
}

}  // namespace vm::cli
