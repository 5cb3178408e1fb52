#include "cli/PrintCommand.h"

#include <QTemporaryDir>
#include <cstdlib>

#include "escp/PaperPdf.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "platform/spool/PdfJob.h"

#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cli/ErrorLine.h"
#include "platform/ui/HeadlessUi.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

using namespace automation;

namespace {

int runRenderedPrint(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
    if (const int bad = paperSettings(options.paper, printer, paper, err))
        return bad;
    if (options.copies < 1 || options.copies > 999) {
        err << "Error: --copies must be from 1 to 999, not " << options.copies << '\n';
        return 2;
    }
    const platform::spool::Backend& backend = platform::spool::backend();
    const std::u16string wanted
        = options.printer.empty() ? platform::spool::currentPrinter() : fromUtf8(options.printer);
    const auto found = platform::spool::findPrinter(backend.catalogue(), wanted);
    if (!found) {
        err << "Error: there is no printer named \"" << toUtf8(wanted) << "\"\n";
        return 1;
    }
    QTemporaryDir staging;
    if (!staging.isValid()) {
        err << "Error: no temporary folder for the rendered pages\n";
        return 1;
    }
    const std::filesystem::path pdf
        = platform::fs::toPath(frontend::qt::toU16(staging.filePath(QStringLiteral("job.pdf"))));
    const std::filesystem::path input = platform::fs::toPath(fromUtf8(options.file));
    int pages = 0;
    try {
        pages = escp::writePaperPdf(input, pdf, printer, paper);
    } catch (const AutomationError& error) {
        err << errorLine(error) << '\n';
        return 1;
    }
    if (pages == 0) {
        err << "Error: " << options.file << " has no page in " << options.paper.pages << '\n';
        return 1;
    }
    const std::string bytes = platform::fs::readBytes(pdf);
    const auto sent = platform::spool::submitPdf(
        backend.driverTarget(*found), platform::fs::fromPath(input.filename()), bytes, options.copies);
    if (!sent) {
        err << "Error: the printer " << toUtf8(found->deviceName) << " refused the job: " << sent.reason() << '\n';
        return 1;
    }
    out << "Sent " << pages << (pages == 1 ? " page" : " pages") << " of " << options.file << " to "
        << toUtf8(found->deviceName) << '\n';
    return 0;
}

}  // namespace

int runPrint(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.render)
        return runRenderedPrint(options, out, err);
    // ESC C NUL n sets a page length of 1 to 22 inches; 0 sends no length of its own.
    if (options.pageLength < 0 || options.pageLength > 22) {
        err << "Error: --page-length must be a whole number of inches from 1 to 22, or 0 for none\n";
        return 2;
    }
    if (options.cpi12 && options.cpi17) {
        err << "Error: --cpi12 and --cpi17 choose different pitches; give one of them\n";
        return 2;
    }
    auto& desktop = platform::ui::headlessUi();
    desktop.takeShown();
    try {
        auto object = server::createObject(fromUtf8(options.progId));
        object->put(u"PrinterName", fromUtf8(options.printer));
        object->put(u"Pagelenth", static_cast<uint8_t>(options.pageLength));
        const uint8_t off = 0;
        std::vector<Variant> args { fromUtf8(options.file), off, off, off, off, off, off, off, uint8_t { 1 },
            uint8_t(options.cpi17), uint8_t(options.cpi12), uint8_t(options.tear) };
        object->invoke(u"PreviewReport", InvokeKind::Method, args);
    } catch (const AutomationError& error) {
        err << errorLine(error) << '\n';
        return 1;
    }
    // The print job tells its failures in message boxes; here they go to standard error.
    const auto shown = desktop.takeShown();
    for (const auto& item : shown)
        err << toUtf8(item.title) << ": " << toUtf8(item.prompt) << '\n';
    if (!shown.empty())
        return 1;
    out << "Sent " << options.file << " to " << (options.printer.empty() ? "the default printer" : options.printer)
        << '\n';
    return 0;
}

}  // namespace vm::cli
