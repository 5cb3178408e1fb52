// The print panel's job: range validation, confirmation, the prepared file, and the
// dispatch to raw printing, local port printing or printing through the driver.
#include <cmath>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/PrinterSettings.h"
#include "platform/ui/Ui.h"
#include "print/LocalPort.h"
#include "print/PrintFile.h"
#include "util/FileNames.h"
#include "viewer/FrmReport.h"
#include "viewer/PagePrinter.h"
#include "viewer/Rendering.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;
namespace msgbox = platform::ui::msgbox;

namespace {

std::u16string number(double value)
{
    return CStr(value);
}

}  // namespace

bool FrmReport::validateRange()
{
    auto& first = control(u"Tst");
    auto& last = control(u"Tend");
    if (Val(last.text()) <= Val(first.text()))
        last.setText(first.text());
    const double maximum = Val(last.toolTipText());
    if (Val(last.text()) > maximum)
        last.setText(number(maximum));
    if (first.text().empty() || Val(first.text()) == 0)
        first.setText(u"1");
    if (last.text().empty() || Val(last.text()) == 0) {
        platform::ui::ui().messageBox(texts::CheckValue, msgbox::OkOnly, settings::projectName(m_edition));
        last.setTag(u"0");
        return false;
    }
    last.setTag(u"1");
    return true;
}

void FrmReport::printJob()
{
    if (control(u"OptWinMode").value() != 0) {
        printThroughDriver();
        return;
    }
    self().setTag(u"");
    if (control(u"Op", 2).value() != 0 && !validateRange())
        return;
    if (!confirmPrinting())
        return;
    // The prepared file's path is also left in the form's Tag, where the platform kept it.
    std::u16string prepared;
    if (control(u"Op", 1).value() != 0) {
        const auto file = platform::fs::appFolder() / platform::fs::toPath(texts::CurrentPageFile);
        platform::fs::ensureFolder(file.parent_path());
        m_rt1.saveFile(file, richtext::FileKind::Text);
        prepared = platform::fs::fromPath(platform::fs::shortPath(file));
    } else if (control(u"Op", 2).value() != 0) {
        const int64_t first = typedPageNumber(control(u"Tst").text());
        const int64_t last = typedPageNumber(control(u"Tend").text());
        m_rt3.setText(pageRangeText(loadedPages(), first - 1, last - 1));
        const auto file = platform::fs::appFolder() / platform::fs::toPath(texts::RangeFile);
        platform::fs::ensureFolder(file.parent_path());
        m_rt3.saveFile(file, richtext::FileKind::Text);
        m_rt3.setText(u"");
        prepared = platform::fs::fromPath(platform::fs::shortPath(file));
    }
    self().setTag(prepared);
    control(u"Frame1").setVisible(false);
    DosPrint(prepared);
}

const PageModel& FrmReport::loadedPages() const
{
    if (m_pages.file().changedInPlace() || m_pages.file().damaged())
        throw AutomationError(err::PathFileAccessError, std::u16string(texts::LoadedReportGone));
    return m_pages;
}

void FrmReport::noticeFileChange()
{
    auto& notice = control(u"LbFileChanged");
    if (m_pages.file().changedInPlace() || m_pages.file().damaged())
        notice.setCaption(texts::FileWrittenOver);
    else if (platform::fs::fileStamp(platform::fs::mapPath(m_filePath)) != m_loadedStamp)
        notice.setCaption(texts::FileReplaced);
    else
        notice.setCaption(u"");
    notice.setVisible(!notice.caption().empty());
}

std::u16string FrmReport::loadedFile() const
{
    const PageModel& pages = loadedPages();
    if (platform::fs::fileStamp(platform::fs::mapPath(m_filePath)) == m_loadedStamp)
        return m_filePath;
    const auto copy = platform::fs::appFolder() / "loaded" / platform::fs::toPath(util::ParseFileName(m_filePath));
    platform::fs::ensureFolder(copy.parent_path());
    platform::fs::writeBytesAtomically(copy, pages.bytes());
    return platform::fs::fromPath(copy);
}

bool FrmReport::confirmPrinting()
{
    return platform::ui::ui().messageBox(texts::ConfirmPrint, msgbox::YesNo, texts::PrintingTitle) == msgbox::Yes;
}

void FrmReport::DosPrint(const std::u16string& prepared)
{
    if (control(u"OptDosLocal").value() != 0) {
        print::printLocalPort(loadedFile(), m_edition);
        return;
    }
    // The paper height box takes typing: only a whole number 0 to 255 can be sent.
    const std::u16string heightText = control(u"ComPaperHeight").text();
    const double height = isNumericText(heightText) ? CDbl(heightText) : -1;
    if (height < 0 || height > 255 || std::floor(height) != height) {
        platform::ui::ui().messageBox(
            print::invalidPaperHeight(heightText), msgbox::Information, print::PrinterErrorTitle);
        return;
    }
    const bool tear = control(u"Chtear").value() == 1;
    int16_t counter = 0;
    uint8_t tearFlag = static_cast<uint8_t>(control(u"Chtear").value());
    uint8_t tearIn = tear ? static_cast<uint8_t>(CByte(Val(control(u"Comtear").text()))) : 0;
    uint8_t tearOut = tear ? static_cast<uint8_t>(CByte(Val(control(u"ComtearOut").text()))) : 0;
    const double copies = Val(control(u"Text3").text());
    print::PrintContext context { m_edition, m_settings.get() };
    print::PrintFile(prepared.empty() ? loadedFile() : prepared, control(u"CboPrinters").text(), u"", counter,
        /*reserved=*/6, static_cast<int16_t>(height), control(u"ChDraft").value() == 1,
        static_cast<uint8_t>(control(u"Ch17").value()), static_cast<uint8_t>(control(u"Ch12").value()),
        static_cast<uint8_t>(std::clamp(copies, 0.0, 255.0)), static_cast<uint8_t>(control(u"ChL").value()), tearFlag,
        tearIn, tearOut, context);
}

void FrmReport::printThroughDriver()
{
    if (!confirmPrinting())
        return;
    // A printer removed since the list was filled must not quietly become the default one.
    const std::u16string printer = control(u"CboPrinters").text();
    if (!platform::spool::setCurrentPrinter(printer)) {
        platform::ui::ui().messageBox(
            std::u16string(texts::PrinterGoneBefore) + printer + std::u16string(texts::PrinterGoneAfter),
            msgbox::Information, print::PrinterErrorTitle);
        return;
    }
    // "1" on the print button while the job runs, as the platform marked it.
    control(u"CmdOk").setTag(u"1");
    try {
        printPagesThroughDriver(printer, chosenPages());
    } catch (...) {
        control(u"CmdOk").setTag(u"0");
        throw;
    }
    control(u"Frame1").setVisible(false);
    control(u"CmdOk").setTag(u"0");
}

}  // namespace vm::viewer
