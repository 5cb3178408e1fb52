// "Print as on paper...": the printed page of the loaded file on any printer.
#include <string>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Paths.h"
#include "platform/pdf/PdfError.h"
#include "platform/spool/Backend.h"
#include "platform/spool/PdfJob.h"
#include "platform/spool/PrinterSettings.h"
#include "platform/spool/RawPrinter.h"
#include "platform/ui/Ui.h"
#include "print/PrinterMargins.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

namespace msgbox = platform::ui::msgbox;

namespace {

constexpr double UnitsPerPoint = escp::UnitsPerInch / 72.0;

escp::PageSet pageSetOf(platform::ui::PageSet set)
{
    switch (set) {
    case platform::ui::PageSet::Odd: return escp::PageSet::Odd;
    case platform::ui::PageSet::Even: return escp::PageSet::Even;
    default: return escp::PageSet::All;
    }
}

// The forms as the dialog asked for them, inside what the printer can print on.
escp::PaperOptions paperChosen(const platform::ui::PrintChoice& choice, const platform::spool::PrinterInfo& printer)
{
    escp::PaperOptions paper;
    if (choice.paperWidth > 0 && choice.paperHeight > 0)
        paper.paper = escp::PaperSize { choice.paperWidth * UnitsPerPoint, choice.paperHeight * UnitsPerPoint };
    else
        paper.paper = escp::localePaper();
    paper.landscape = choice.landscape;
    paper.pages = choice.pages;
    paper.pageSet = pageSetOf(choice.pageSet);
    paper.reverse = choice.reverse;
    paper.fit = escp::Fit::Printable;
    paper.margins = print::printerMargins(printer);
    return paper;
}

}  // namespace

// The printer engine's pages of the loaded file, as one PDF job through the chosen
// printer's driver (any printer, not only an ESC/P one); a cancelled dialog prints nothing.
// The PDF is made in memory: a file of a fixed name would be shared by every window.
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
    const auto file = platform::fs::mapPath(loadedFile());
    std::u16string failure;
    try {
        std::string pdf;
        const auto keep = [&pdf](std::string_view bytes) { pdf.append(bytes); };
        if (escp::streamPaperPdf({ file }, keep, printerOptions(), paperChosen(*choice, *printer)) == 0)
            return;  // none of the pages asked for is in the file
        const auto sent = platform::spool::submitPdf(backend.driverTarget(*printer),
            platform::fs::fromPath(file.filename()), pdf, choice->copies, choice->twoSided);
        if (!sent)
            failure = automation::fromUtf8(sent.reason());
    } catch (const automation::AutomationError& error) {
        failure = error.description();
    } catch (const platform::pdf::PdfError& error) {
        failure = automation::fromUtf8(error.what());
    }
    if (!failure.empty())
        platform::ui::ui().messageBox(
            std::u16string(texts::PaperNotPrinted) + failure, msgbox::Critical, texts::PrintAsOnPaperTitle);
}

}  // namespace vm::viewer
