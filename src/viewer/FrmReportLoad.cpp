// Loading the report window: the load sequence, the print choices it reads and the
// printer list.
#include <algorithm>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "settings/ReportViewKeys.h"
#include "state/ModuleState.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;
namespace reportview = settings::reportview;

namespace {

// A check box takes 0, 1 or 2; a byte of the host above 2 still means "checked".
int32_t checkValue(uint8_t flag)
{
    return std::min<int32_t>(flag, 1);
}

// Selects the list entry whose text is `value` as a number, keeping it in the list.
void selectNumber(forms::Control& list, double value)
{
    const auto last = static_cast<int32_t>(list.items().size()) - 1;
    list.setListIndex(std::clamp(static_cast<int32_t>(value), 0, last));
}

}  // namespace

void FrmReport::loadSequence()
{
    state::moduleState().WindowOpen = true;

    if (m_request.paperHeight == 0)
        m_request.paperHeight = 6;
    control(u"ComPaperHeight").setText(ascii(std::to_string(m_request.paperHeight)));
    control(u"Ch17").setValue(checkValue(m_request.cond17));
    control(u"Ch12").setValue(checkValue(m_request.cond12));

    m_codes = util::DOSEFONTcHR {};
    applyFeatureFlags();
    if (m_edition != settings::Edition::First)
        readTearAmounts();
    m_columnMarks = exporters::ColumnMarks();
    readStoredSettings();
    m_rt1.setBackColor(CLng(control(u"TXt", 4).get(u"BackColor")));
    FillPrinterList();

    const std::u16string path = m_returningFromContinuous ? m_filePath : m_request.path;
    // Back from the continuous view, the page the caret was on is shown.
    const int32_t page = m_returningFromContinuous ? m_pages.pageOfOffset(static_cast<size_t>(m_rt1.selStart())) : 0;
    m_returningFromContinuous = false;
    // The window keeps its report and its path until the new file has been read, so a
    // file that cannot be loaded never becomes the one printing and export act on.
    const auto file = platform::fs::mapPath(path);
    const auto stamp = platform::fs::fileStamp(file);  // before reading: a change meanwhile shows
    m_search.reset();  // it reads the pages it was made on
    m_lastMatch.reset();
    m_paperForms.setCodePage(printerOptions().codePage);
    m_pages = PageModel::load(file);
    m_filePath = path;
    m_loadedStamp = stamp;
    rememberLoadedFile();
    m_rt1.setText(u"");

    CurrentPage = std::clamp(page, 0, std::max(0, pageCount() - 1));
    showPage(CurrentPage);
    setPageLabels();
    for (auto name : { u"CmdBck", u"CmdNxt", u"CmdLast", u"CmdFst" })
        control(name).setEnabled(true);
    if (pageCount() < 6) {
        control(u"SpLebal3").setVisible(false);
        control(u"Text2").setVisible(false);
    }
}

void FrmReport::applyFeatureFlags()
{
    const auto& features = m_request.features;
    control(u"Frame6").set(u"Top", 1500.0);
    control(u"Label4").setVisible(true);
    control(u"CmdPrint").setVisible(true);
    if (features.Cont == 0)
        control(u"Check3").setVisible(false);
    if (features.Edit == 0)
        control(u"Check2").setVisible(false);
    if (features.Search == 0) {
        control(u"Text4").setVisible(false);
        control(u"Label7").setVisible(false);
    }
    // Files loaded lately and files dropped replace the report as Import does.
    self().set(u"OLEDropMode", static_cast<int16_t>(features.Import == 0 ? 0 : 1));
    if (features.Import == 0) {
        control(u"CmdImport").setVisible(false);
        control(u"CmdRecent").setVisible(false);
    }
    if (features.Export == 0) {
        control(u"JeweledButton1").setVisible(false);
        control(u"CmdSavePdf").setVisible(false);
    }
    if (features.Color == 0) {
        control(u"Frame6").set(u"Top", 20000.0);
        control(u"Label4").setVisible(false);
    }
    if (features.Print == 0) {
        control(u"CmdPrint").setVisible(false);
        control(u"CmdPrintPaper").setVisible(false);
        if (m_edition != settings::Edition::First)
            control(u"Label8").setVisible(false);
    }
    // With neither export nor printing allowed the original removed the print file here;
    // the file belongs to the host, so it stays.
}

void FrmReport::readTearAmounts()
{
    const std::u16string stored = settings::readReportView(*m_settings, reportview::Ttt);
    const double in = Val((stored + u"00").substr(0, 2));
    const std::u16string padded = u"00" + stored;
    const double out = Val(padded.substr(padded.size() - 2));
    selectNumber(control(u"Comtear"), in);
    selectNumber(control(u"ComtearOut"), out);
    control(u"Chtear").setValue(in + out > 0 ? 1 : 0);
    control(u"Comtear").setTag(u".");
}

void FrmReport::readStoredSettings()
{
    // Stored numbers convert as whole numbers: text that is not a number fails the load
    // with a type mismatch.
    auto colour = [this](const settings::ReportViewKey& key) {
        return CLng(Variant(settings::readReportView(*m_settings, key)));
    };
    control(u"TXt", 0).set(u"BackColor", colour(reportview::BBold));
    control(u"TXt", 1).set(u"BackColor", colour(reportview::Bold));
    control(u"TXt", 3).set(u"BackColor", colour(reportview::cond));
    control(u"TXt", 4).set(u"BackColor", colour(reportview::RepotBackColor));
    control(u"TXt", 5).set(u"BackColor", colour(reportview::SearchString));
    control(u"TXt", 6).set(u"BackColor", colour(reportview::Highlight));
    // A stored check-box value other than 0 counts as checked rather than failing the load.
    control(u"ChSearch").setValue(colour(reportview::chSearch) != 0 ? 1 : 0);
    control(u"ChL").setValue(colour(reportview::chl) != 0 ? 1 : 0);
    control(u"ChHighlighte").setValue(colour(reportview::ChHighlighte) != 0 ? 1 : 0);

    const bool localDos = settings::readReportView(*m_settings, reportview::Localdos) == u"T";
    if (localDos)
        control(u"Check5").setValue(1);
    const std::u16string mode = settings::readReportView(*m_settings, reportview::PrnDefult);
    if (mode == u"W")
        control(u"OptWinMode").setValue(1);
    else if (mode == u"L" && localDos)
        control(u"OptDosLocal").setValue(1);
    else
        control(u"OptCharMode").setValue(1);

    for (int i : { 0, 1, 3 })
        control(u"Lb", i).set(u"ForeColor", control(u"TXt", i).get(u"BackColor"));
}

void FrmReport::FillPrinterList()
{
    auto& list = control(u"CboPrinters");
    list.clearItems();
    const auto& catalogue = platform::spool::backend().catalogue();
    for (const auto& printer : catalogue.printers())
        list.addItem(printer.deviceName);
    if (list.items().empty())
        return;
    const std::u16string defaultName = catalogue.defaultPrinter() ? catalogue.defaultPrinter()->deviceName : u"";
    if (m_request.targetPrinter.empty())
        m_request.targetPrinter = defaultName;
    const auto& items = list.items();
    const auto found = std::find(items.begin(), items.end(), m_request.targetPrinter);
    // A printer name that is not installed selects nothing.
    list.setListIndex(found == items.end() ? -1 : static_cast<int32_t>(found - items.begin()));
    control(u"LaDefult").setCaption(std::u16string(texts::DefaultPrinterIs) + defaultName);
}

}  // namespace vm::viewer
