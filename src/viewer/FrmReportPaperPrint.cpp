// "Print as on paper...": the printed page of the loaded file on any printer.
#include <filesystem>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "platform/spool/PdfJob.h"
#include "platform/spool/PrinterSettings.h"
#include "platform/spool/RawPrinter.h"
#include "platform/ui/Ui.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

namespace msgbox = platform::ui::msgbox;

// The printer engine's pages of the loaded file, as one PDF job through the chosen
// printer's driver (any printer, not only an ESC/P one); a cancelled dialog prints nothing.
void FrmReport::printPaperDialog()
{
    platform::ui::PrintDialogRequest request;
    request.printer = platform::spool::currentPrinter();
    request.pageCount = pageCount();
    const auto choice = platform::ui::ui().choosePrint(request);
    if (!choice)
        return;
    const platform::spool::Backend& backend = platform::spool::backend();
    const auto printer = platform::spool::findPrinter(backend.catalogue(), choice->printer);
    if (!printer) {
        platform::ui::ui().messageBox(
            std::u16string(texts::PrinterGoneBefore) + choice->printer + std::u16string(texts::PrinterGoneAfter),
            msgbox::Information, texts::PrintAsOnPaperTitle);
        return;
    }
    escp::PaperOptions paper;
    paper.paper = escp::localePaper();
    if (choice->fromPage > 0)
        paper.pages = { { choice->fromPage, std::max(choice->fromPage, choice->toPage) } };
    const std::filesystem::path pdf = platform::fs::appFolder() / "paper-print.pdf";
    try {
        platform::fs::ensureFolder(pdf.parent_path());
        if (escp::writePaperPdf(platform::fs::mapPath(loadedFile()), pdf, {}, paper) == 0)
            return;  // none of the pages asked for is in the file
        const auto sent = platform::spool::submitPdf(backend.driverTarget(*printer),
            platform::fs::fromPath(platform::fs::mapPath(loadedFile()).filename()), platform::fs::readBytes(pdf),
            choice->copies, choice->twoSided);
        if (!sent)
            platform::ui::ui().messageBox(std::u16string(texts::PaperNotPrinted) + automation::fromUtf8(sent.reason()),
                msgbox::Critical, texts::PrintAsOnPaperTitle);
    } catch (const automation::AutomationError& error) {
        platform::ui::ui().messageBox(
            std::u16string(texts::PaperNotPrinted) + error.description(), msgbox::Critical, texts::PrintAsOnPaperTitle);
    }
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
}

}  // namespace vm::viewer
