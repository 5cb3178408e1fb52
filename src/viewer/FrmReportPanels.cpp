// The colour panel, and the parts of the print panel that the window drives itself:
// mode, page options, tear amounts and opening the panel.
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/ui/Ui.h"
#include "settings/ReportViewKeys.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;
namespace reportview = settings::reportview;

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t DisabledBox = 0xD7BEFE;

std::u16string lastTwo(std::u16string_view text)
{
    const std::u16string padded = u"00" + std::u16string(text);
    return padded.substr(padded.size() - 2);
}

}  // namespace

void FrmReport::chooseColour(int index)
{
    auto& dialog = control(u"CommonDialog1");
    // A cancelled dialog still hands over the colour it holds: black at first, else the
    // colour chosen last in this window.
    if (const auto chosen = platform::ui::ui().chooseColor(CLng(dialog.get(u"Color"))))
        dialog.set(u"Color", *chosen);
    control(u"TXt", index).set(u"BackColor", dialog.get(u"Color"));
    recolourSamples();
    storeColours();
}

void FrmReport::recolourSamples()
{
    for (int i : { 0, 1, 2, 3, 6 })
        control(u"Lb", i).set(u"ForeColor", control(u"TXt", i).get(u"BackColor"));
}

void FrmReport::storeColours()
{
    auto box = [this](int i) { return CStr(CLng(control(u"TXt", i).get(u"BackColor"))); };
    settings::writeReportView(*m_settings, reportview::BBold, box(0));
    settings::writeReportView(*m_settings, reportview::Bold, box(1));
    settings::writeReportView(*m_settings, reportview::cond, box(3));
    settings::writeReportView(*m_settings, reportview::RepotBackColor, box(4));
    settings::writeReportView(*m_settings, reportview::SearchString, box(5));
    settings::writeReportView(*m_settings, reportview::chSearch, CStr(control(u"ChSearch").value()));
    settings::writeReportView(*m_settings, reportview::Highlight, box(6));
}

void FrmReport::switchLocalDos()
{
    if (control(u"Check5").value() == 1) {
        settings::writeReportView(*m_settings, reportview::Localdos, u"T");
        control(u"OptDosLocal").setVisible(true);
    } else {
        control(u"OptDosLocal").setVisible(false);
        settings::writeReportView(*m_settings, reportview::Localdos, u"F");
    }
}

void FrmReport::modeChosen()
{
    const std::pair<const char16_t*, const char16_t*> modes[]
        = { { u"OptWinMode", u"W" }, { u"OptCharMode", u"D" }, { u"OptDosLocal", u"L" } };
    for (const auto& [name, code] : modes)
        control(name).setFontBold(control(name).value() != 0);
    control(u"FrmWin").setEnabled(control(u"OptWinMode").value() != 0);
    for (const auto& [name, code] : modes) {
        if (control(name).value() != 0)
            settings::writeReportView(*m_settings, reportview::PrnDefult, code);
    }
}

void FrmReport::pageOptionChosen()
{
    for (int i = 0; i < 3; ++i)
        control(u"Op", i).setFontBold(control(u"Op", i).value() != 0);
    const bool range = control(u"Op", 2).value() != 0;
    for (auto name : { u"Tst", u"Tend" }) {
        control(name).setEnabled(range);
        control(name).set(u"BackColor", range ? White : DisabledBox);
    }
}

void FrmReport::storeTearAmounts()
{
    if (control(u"Comtear").tag() != u".")
        return;
    settings::writeReportView(
        *m_settings, reportview::Ttt, lastTwo(control(u"Comtear").text()) + lastTwo(control(u"ComtearOut").text()));
}

void FrmReport::openPrintPanel()
{
    control(u"Frame1").setVisible(true);
    auto& printers = control(u"CboPrinters");
    const int buttons = platform::ui::msgbox::Information;
    if (printers.items().empty()) {
        platform::ui::ui().messageBox(texts::NoPrinters, buttons, texts::InformationTitle);
    } else if (printers.text().empty()) {
        platform::ui::ui().messageBox(texts::SelectAPrinter, buttons, texts::InformationTitle);
        setFocus(printers);
    }
}

}  // namespace vm::viewer
