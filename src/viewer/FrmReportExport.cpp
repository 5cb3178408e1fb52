// PrintExport: the chosen page range in the work box, rendered for export, or printed
// page by page through the printer driver.
#include <algorithm>

#include "automation/Conversions.h"
#include "platform/spool/PrinterSettings.h"
#include "platform/ui/Ui.h"
#include "print/PrintFile.h"
#include "util/FileNames.h"
#include "viewer/FrmReport.h"
#include "viewer/PagePrinter.h"

namespace vm::viewer {

using namespace automation;

FrmReport::PageSpan FrmReport::chosenPages() const
{
    int64_t first = 0;
    int64_t last = 0;
    if (control(u"Op", 2).value() != 0) {
        first = typedPageNumber(control(u"Tst").text()) - 1;
        last = typedPageNumber(control(u"Tend").text()) - 1;
    } else if (control(u"Op", 1).value() != 0) {
        first = last = CurrentPage;
    } else if (control(u"Op", 0).value() != 0) {
        last = pageCount() - 1;
    }
    // A typed range is not validated here; what lies outside the report is left out.
    return { std::max<int64_t>(first, 0), std::min<int64_t>(last, pageCount() - 1) };
}

std::u16string FrmReport::chosenPagesText() const
{
    const PageSpan pages = chosenPages();
    return pageRangeText(loadedPages(), pages.first, pages.last);
}

void FrmReport::PrintExport()
{
    m_rt3.setText(chosenPagesText());
    m_rt3.setVisible(false);
    renderRange(m_rt3, m_codes, renderOptions());
}

void FrmReport::printPagesThroughDriver(const std::u16string& printer, PageSpan pages)
{
    auto job = openPagePrinter(printer, util::ParseFileName(m_filePath));
    if (!job) {
        platform::ui::ui().messageBox(u"The Printer (" + printer + u") could not be opened.",
            platform::ui::msgbox::Information, print::PrinterErrorTitle);
        return;
    }
    const double copies = Val(control(u"Text3").text());
    for (int64_t page = pages.first; page <= pages.last; ++page) {
        m_rtBox.setText(loadedPages().pageText(static_cast<int32_t>(page)));
        renderRange(m_rtBox, m_codes, renderOptions());
        m_rtBox.setSelStart(0);
        m_rtBox.setSelLength(static_cast<int32_t>(m_rtBox.text().size()));
        for (int copy = 0; copy < copies && !m_rtBox.text().empty(); ++copy)
            job->printPage(m_rtBox);
        m_rtBox.setSelStart(0);
        m_rtBox.setSelLength(1);
    }
    std::u16string reason;
    if (!job->finish(reason))
        platform::ui::ui().messageBox(reason, platform::ui::msgbox::Information, print::PrinterErrorTitle);
}

}  // namespace vm::viewer
