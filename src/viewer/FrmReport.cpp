#include "viewer/FrmReport.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "browser/FrmBrowser.h"
#include "export/ExpHtml.h"
#include "platform/fs/CodePage.h"
#include "platform/ui/Ui.h"
#include "settings/ReportViewKeys.h"
#include "settings/ViewerSettings.h"
#include "state/ModuleState.h"
#include "util/KeyFilters.h"

namespace vm::viewer {

using namespace automation;

std::shared_ptr<FrmReport> FrmReport::create(settings::Edition edition, ReportRequest request)
{
    auto window = std::make_shared<FrmReport>(edition, std::move(request));
    window->design();
    window->wireHandlers();
    return window;
}

FrmReport::FrmReport(settings::Edition edition, ReportRequest request)
    : Form(u"FrmReport")
    , m_edition(edition)
    , m_request(std::move(request))
    , m_settings(settings::makeViewerSettingsStore(edition))
{ }

richtext::RichText* FrmReport::richText(std::u16string_view controlName)
{
    if (equalsIgnoreCase(controlName, u"Rt1"))
        return &m_rt1;
    if (equalsIgnoreCase(controlName, u"RT3"))
        return &m_rt3;
    if (equalsIgnoreCase(controlName, u"RTBox"))
        return &m_rtBox;
    return nullptr;
}

RenderOptions FrmReport::renderOptions() const
{
    RenderOptions options;
    options.visual = control(u"Check1").value() == 1;
    options.zoomOn = ZoomOn;
    options.edition = m_edition;
    options.colors.doubleWidth = CLng(control(u"TXt", 0).get(u"BackColor"));
    options.colors.bold = CLng(control(u"TXt", 1).get(u"BackColor"));
    options.colors.condensed = CLng(control(u"TXt", 3).get(u"BackColor"));
    return options;
}

void FrmReport::useRememberedView()
{
    const bool paper = settings::readReportView(*m_settings, settings::reportview::PaperView) != u"0";
    control(u"ChPaper").setValue(paper ? 1 : 0);
    m_remembersView = true;
}

escp::InterpreterOptions FrmReport::printerOptions()
{
    escp::InterpreterOptions options;
    options.codePage = platform::fs::systemCodePage().name();
    return options;
}

void FrmReport::showPage(int32_t index)
{
    if (continuous() && m_rt1.length() == static_cast<int32_t>(m_pages.bytes().size())) {
        showInContinuousView(index);
        return;
    }
    m_rt1.setText(m_pages.shownPageText(index));
    RenderPage();
}

void FrmReport::RenderPage()
{
    viewer::RenderPage(m_rt1, m_codes, renderOptions());
}

exporters::HtmlColours FrmReport::htmlColours() const
{
    exporters::HtmlColours colours;
    colours.background = CLng(control(u"TXt", 4).get(u"BackColor"));
    colours.doubleWidth = CLng(control(u"TXt", 0).get(u"BackColor"));
    colours.bold = CLng(control(u"TXt", 1).get(u"BackColor"));
    colours.condensed = CLng(control(u"TXt", 3).get(u"BackColor"));
    return colours;
}

void FrmReport::showAsHtml()
{
    state::moduleState().BrowserPath = exporters::writeHtmlView(loadedFile(), htmlColours(), m_codes);
    browser::FrmBrowser::present(m_edition, u"", /*RPrint=*/1);
}

void FrmReport::wireHandlers()
{
    self().on(u"Load", [this](std::vector<Variant>&) { loadSequence(); });
    self().on(u"Activate", [this](std::vector<Variant>&) { layout(); });
    self().on(u"Resize", [this](std::vector<Variant>&) { layout(); });
    self().on(u"Unload", [this](std::vector<Variant>&) { state::moduleState().WindowOpen = false; });
    self().onMouseMove([this](int16_t, int16_t, float, float) {
        auto& picture = control(u"Image1");
        if (picture.tag() == u"1") {
            picture.move(picture.left() - 15, picture.top() - 15);
            picture.setTag(u"0");
        }
    });

    control(u"CmdFst").onClick([this] { goFirst(); });
    control(u"CmdBck").onClick([this] { goBack(); });
    control(u"CmdNxt").onClick([this] { goNext(); });
    control(u"CmdLast").onClick([this] { goLast(); });
    control(u"Text2").onKeyPress([this](int16_t& key) {
        key = util::OnlyNum(key);
        if (key == 13)
            gotoTypedPage();
    });
    control(u"Text2").onLostFocus([this] { control(u"Text2").setText(u""); });
    control(u"Command2").onClick([this] { zoom(); });
    control(u"Check3").onClick([this] { continuousView(); });
    control(u"Timer1").onTimer([this] {
        if (control(u"Timer1").tag() != u"1")
            UpdateStatus();
        noticeFileChange();
    });
    control(u"Image1").onClick([this] { startCalculator(); });
    control(u"Image1").onMouseMove([this](int16_t, int16_t, float, float) {
        auto& picture = control(u"Image1");
        if (picture.tag() != u"1") {
            picture.move(picture.left() + 15, picture.top() + 15);
            picture.setTag(u"1");
        }
    });
    control(u"JeExit").onClick([this] { close(); });

    auto& rt1 = control(u"Rt1");
    rt1.onMouseDown([this](int16_t button, int16_t shift, float x, float y) {
        if (button == forms::mouse::Left && (shift & forms::shift::Ctrl))
            control(u"Command2").raise(u"Click");
        if (button == forms::mouse::Right)
            showViewMenu(x, y);
    });
    rt1.onKeyDown([this](int16_t& keyCode, int16_t shift) {
        if (keyCode == 17)
            m_rt1.setMousePointer(99);
        control(u"Timer1").setTag(u"0");
        if (findKey(keyCode, shift))
            keyCode = 0;
    });
    rt1.onKeyUp([this](int16_t&, int16_t) { m_rt1.setMousePointer(0); });
    rt1.onClick([this] { control(u"Timer1").setTag(u"0"); });

    control(u"Text4").onKeyPress([this](int16_t& key) {
        if (key == 13)
            search();
    });
    control(u"Text4").onKeyDown([this](int16_t& keyCode, int16_t) {
        if (keyCode == 27)
            control(u"Text4").setTag(u"1");
    });
    control(u"cccc").onClick([this] { platform::ui::ui().setClipboardText(m_rt1.selText()); });
    control(u"pppp").onClick([this] {
        if (!m_rt1.locked())
            m_rt1.setSelText(platform::ui::ui().clipboardText());
    });
    control(u"ht").onClick([this] { highlight(); });
    control(u"Check2").onMouseDown([this](int16_t button, int16_t shift, float, float) {
        const bool rightWithShift = button == forms::mouse::Right && (shift & forms::shift::Shift);
        control(u"Check1").setValue(rightWithShift ? 1 : 0);
    });
    control(u"Check2").onClick([this] { switchEditing(); });

    control(u"Label4").onClick([this] { control(u"Frame6").setVisible(true); });
    control(u"lb1").onClick([this] { control(u"Frame6").setVisible(true); });
    control(u"Command3").onClick([this] { control(u"Frame6").setVisible(false); });
    for (int i = 0; i < 7; ++i)
        control(u"TXt", i).onDblClick([this, i] { chooseColour(i); });
    control(u"ChHighlighte").onClick([this] {
        settings::writeReportView(
            *m_settings, settings::reportview::ChHighlighte, ascii(std::to_string(control(u"ChHighlighte").value())));
    });
    control(u"ChL").onClick([this] {
        settings::writeReportView(
            *m_settings, settings::reportview::chl, ascii(std::to_string(control(u"ChL").value())));
    });
    control(u"Check5").onClick([this] { switchLocalDos(); });

    for (auto name : { u"OptWinMode", u"OptCharMode", u"OptDosLocal" })
        control(name).onClick([this] { modeChosen(); });
    for (int i = 0; i < 3; ++i)
        control(u"Op", i).onClick([this] { pageOptionChosen(); });
    control(u"Ch10").onClick([this] {
        control(u"Ch10").setFontBold(true);
        for (auto name : { u"Ch12", u"Ch17" }) {
            control(name).setFontBold(false);
            control(name).setValue(0);
        }
    });
    for (auto name : { u"Ch12", u"Ch17" }) {
        control(name).onClick([this, name] {
            control(u"Ch10").setFontBold(false);
            control(u"Ch10").setValue(0);
            control(name).setFontBold(true);
        });
    }
    control(u"ChDraft").onClick([this] { control(u"ChDraft").setFontBold(control(u"ChDraft").value() == 1); });
    control(u"VScroll1").onChange([this] {
        control(u"Text3").setText(ascii(std::to_string(100 - control(u"VScroll1").value())));
    });
    control(u"Text3").onKeyPress([](int16_t& key) { key = util::OnlyNum(key); });
    control(u"Tend").onKeyPress([](int16_t& key) { key = util::OnlyNum(key); });
    control(u"Tst").onKeyPress([this](int16_t& key) { key = util::FilterDecimalKey(key, control(u"Tst").text(), 0); });
    for (auto name : { u"Comtear", u"ComtearOut" }) {
        control(name).onChange([this] { storeTearAmounts(); });
        control(name).onClick([this] { storeTearAmounts(); });
    }
    control(u"CmdCancel").onClick([this] { control(u"Frame1").setVisible(false); });
    control(u"CmdOk").onClick([this] { printJob(); });
    control(u"Tend").onValidate([this](bool& cancel) { cancel = !validateRange(); });
    control(u"CmdPrint").onClick([this] { openPrintPanel(); });
    for (auto name : { u"Label8", u"Label10" })
        control(name).onClick([this] { showAsHtml(); });
    control(u"JeweledButton1").onClick([this] { exportDialog(); });
    control(u"CmdSavePdf").onClick([this] { savePdfDialog(); });
    control(u"CmdPrintPaper").onClick([this] { printPaperDialog(); });
    control(u"ChPaper").onClick([this] {
        if (m_remembersView)
            settings::writeReportView(
                *m_settings, settings::reportview::PaperView, control(u"ChPaper").value() == 1 ? u"1" : u"0");
    });
    control(u"CmdExelExp").onClick([this] { columnExport(); });
    control(u"CmdImport").onClick([this] { importFile(); });
    wireRecentFiles();
    wireFindBar();
}

}  // namespace vm::viewer
