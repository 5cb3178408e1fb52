/*
 * Turns the forms of a printer-data job into sheets. printForms runs interpretData with a sink
 * that enforces the page limit and keeps only the forms paper.wanted accepts. Each kept form goes
 * to giveCopies, which gives one sheet for each copy-set caption, or one sheet. printPages places
 * each sheet on a PageDevice and calls finish only after every sheet is given.
 */
#include "escp/FormLoop.h"

#include <string>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "escp/DataKind.h"
#include "platform/fs/Paths.h"

namespace vm::escp {

namespace {

Page blankForm(const InterpreterOptions& printer)
{
    Page blank;
    blank.width = printer.carriageWidth;
    blank.height = printer.formLength;
    return blank;
}

// The form once, or once for each caption of the copy set with the caption on it.
void giveCopies(const Page& form, const PaperOptions& paper, const SheetSink& page, FormCount& count)
{
    // Without a copy set, the caption passed to the sink is empty.
    if (paper.copySet.empty()) {
        page(form, {});
        ++count.sheets;
        return;
    }
    // Sheet size and placement depend only on the form and the paper, so they are worked out once
    // for all captions.
    const PaperSize sheet = sheetFor(form, paper);
    const Placement place = formPlace(sheet, form, paper);
    for (const std::u16string& caption : paper.copySet) {
        Page copy = form;
        copy.runs.push_back(captionRun(caption, sheet, place, paper));
        page(copy, caption);
        ++count.sheets;
    }
}

}  // namespace

FormCount printForms(const PrinterData& input, const InterpreterOptions& printer, const PaperOptions& paper,
    const SheetSink& page, const std::function<void(double)>& progress)
{
    FormCount count;
    interpretData(
        input, printer,
        [&](Page&& form) {
            // count.forms holds the forms seen so far, so with maxPages 3 the fourth form finds 3
            // here and raises before it is given.
            if (paper.maxPages > 0 && count.forms == paper.maxPages)
                throw automation::AutomationError(automation::err::AutomationFailure,
                    platform::fs::fromPath(input.path) + u" has more than "
                        + automation::fromUtf8(std::to_string(paper.maxPages))
                        + u" pages, the most a job may have here");
            // Every form counts toward forms, wanted or not; only wanted forms reach giveCopies
            // and count as given.
            if (paper.wanted(++count.forms)) {
                giveCopies(form, paper, page, count);
                ++count.given;
            }
        },
        progress,
        [&](std::string_view head) {
            const Sniffed sniffed = sniff(head);
            // Empty data passes here, so it reaches the blank-form case below.
            if (sniffed.kind == DataKind::Other || sniffed.kind == DataKind::Pdf)
                throw automation::AutomationError(
                    automation::err::TypeMismatch, automation::fromUtf8(notPrinterData(input.path, sniffed)));
        });
    if (count.forms == 0) {
        giveCopies(blankForm(printer), paper, page, count);
        // The blank form counts as given even if paper.wanted would not have picked form 1.
        count.given = 1;
    }
    return count;
}

FormCount printPages(const PrinterData& input, const InterpreterOptions& printer, const PaperOptions& paper,
    PageDevice& device, const std::function<void(double)>& progress)
{
    const FormCount count = printForms(
        input, printer, paper,
        [&](const Page& form, std::u16string_view copy) {
            SheetPage sheet = placeOnSheet(form, paper);
            sheet.copy = copy;
            device.page(sheet);
        },
        progress);
    // Forms came but none were wanted: a device that must have a page gets a blank sheet with no
    // caption.
    if (count.given == 0 && device.needsAPage())
        device.page(placeOnSheet(blankForm(printer), paper));
    device.finish();
    return count;
}

}  // namespace vm::escp
