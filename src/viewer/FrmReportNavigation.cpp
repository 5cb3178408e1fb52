// Paging, the GOTO box, zoom, the continuous view, the status line, the layout, the
// calculator and closing.
#include <vector>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "forms/ControlObject.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Calculator.h"
#include "platform/ui/Ui.h"
#include "state/ModuleState.h"
#include "util/WindowPlacement.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;

namespace {

std::u16string number(int64_t value)
{
    return ascii(std::to_string(value));
}

// Layout steps that do not fit the window are skipped one by one.
template <typename Step> void tryStep(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) { }
}

}  // namespace

void FrmReport::setPageLabels()
{
    control(u"LbPageNo")
        .setCaption(std::u16string(texts::PageLabel) + number(CurrentPage + 1) + u"/" + number(pageCount()));
    control(u"LBPage").setCaption(number(CurrentPage + 1));
}

void FrmReport::goFirst()
{
    CurrentPage = 0;
    control(u"CmdBck").setEnabled(false);
    control(u"CmdNxt").setEnabled(true);
    showPage(CurrentPage);
    setPageLabels();
}

void FrmReport::goLast()
{
    CurrentPage = pageCount() - 1;
    control(u"CmdNxt").setEnabled(false);
    control(u"CmdBck").setEnabled(true);
    showPage(CurrentPage);
    setPageLabels();
}

void FrmReport::goBack()
{
    if (CurrentPage == 0)
        control(u"CmdBck").setEnabled(false);
    else
        --CurrentPage;
    control(u"CmdNxt").setEnabled(true);
    showPage(CurrentPage);
    setPageLabels();
}

void FrmReport::goNext()
{
    if (CurrentPage == pageCount() - 1)
        control(u"CmdNxt").setEnabled(false);
    else
        ++CurrentPage;
    control(u"CmdBck").setEnabled(true);
    showPage(CurrentPage);
    setPageLabels();
}

void FrmReport::gotoTypedPage()
{
    const double n = Val(control(u"Text2").text()) - 1;
    if (n >= 0 && n <= pageCount() - 1) {
        CurrentPage = static_cast<int32_t>(n);
        showPage(CurrentPage);
        control(u"LbPageNo")
            .setCaption(std::u16string(texts::PageLabel) + number(CurrentPage + 1) + u"/" + number(pageCount()));
    } else {
        platform::ui::ui().messageBox(texts::InvalidPage, platform::ui::msgbox::Critical, u"");
    }
}

void FrmReport::zoom()
{
    auto& button = control(u"Command2");
    if (button.caption() == texts::Zoom) {
        ZoomOn = true;
        m_rt1.setFontSize(15);
        button.setCaption(texts::ZoomOut);
    } else {
        ZoomOn = false;
        m_rt1.setFontSize(12);
        button.setCaption(texts::Zoom);
    }
    showPage(CurrentPage);
}

void FrmReport::continuousView()
{
    if (!continuous()) {
        // Back to single pages on the page the caret is on.
        m_returningFromContinuous = true;
        loadSequence();
        return;
    }
    // The whole report as loaded, shown from the mapped file and rendered as the pages
    // are; a rich-text file is loaded as rich text.
    if (!m_pages.file().mapped()) {
        m_rt1.loadFile(platform::fs::mapPath(m_filePath));
        return;
    }
    m_rt1.showFile(m_pages.sharedFile());
    if (m_pages.bytes().size() <= MostBytesRenderedWhole)
        RenderPage();
    showInContinuousView(CurrentPage);
}

bool FrmReport::continuous() const
{
    return control(u"Check3").value() == 1;
}

void FrmReport::showInContinuousView(int32_t index)
{
    const auto start = static_cast<int32_t>(m_pages.pageOffset(index));
    m_rt1.setSelStart(start);
    m_rt1.scrollToLine(m_rt1.lineFromChar(start));
}

void FrmReport::UpdateStatus()
{
    const int32_t s = m_rt1.selStart();
    const int32_t line = m_rt1.lineFromChar(s);
    const int32_t col = s - m_rt1.lineIndex(line);
    self().setCaption(std::u16string(texts::StatusStart) + number(col) + std::u16string(texts::StatusLine)
        + number(line + 1) + std::u16string(texts::StatusEnd) + number(static_cast<int64_t>(m_rt1.selText().size()))
        + std::u16string(texts::StatusCompany) + number(settings::revision(m_edition))
        + std::u16string(texts::StatusClose));
    if (control(u"CmdExelExp").tag() == u"1")
        takeColumnMark(col);
    control(u"Timer1").setTag(u"1");
}

void FrmReport::layout()
{
    control(u"Tend").set(u"ToolTipText", u" " + number(pageCount()) + std::u16string(texts::MaximumSuffix));
    control(u"Op", 0).setValue(1);
    const double w = self().width();
    auto& exit = control(u"JeExit");
    auto& print = control(u"CmdPrint");
    tryStep([&] {
        exit.set(u"Left", w - exit.width() - 200);
        print.set(u"Left", w - print.width() - exit.width() - 260);
    });
    tryStep([&] {
        auto& continuous = control(u"Check3");
        const double left = w - print.width() - exit.width() - 260 - continuous.width() - 300;
        continuous.set(u"Left", left);
        control(u"Check2").set(u"Left", left);
        control(u"Image1").set(u"Left", left - 400);
    });
    tryStep([&] {
        auto& pageNo = control(u"LbPageNo");
        pageNo.set(u"Left", w - pageNo.width() - 200);
        auto& title = control(u"lb1");
        title.set(u"Left", (w - title.width()) / 2);
    });
    tryStep([&] { placeOwnControls(); });
    auto& rt1 = control(u"Rt1");
    tryStep([&] {
        rt1.set(u"Left", 15.0);
        rt1.set(u"Top", 500.0);
        rt1.set(u"Width", w - 100);
        rt1.set(u"Height", pageHeight());
    });
    tryStep([&] { placeFindBar(); });
    tryStep([&] {
        control(u"Frame8").move(
            30, rt1.height() + 500 + (control(u"FrFind").visible() ? control(u"FrFind").height() : 0));
        placeRecentInBottomBar();
    });
    tryStep([&] {
        forms::ControlObject panel(control(u"Frame1"));
        util::cent_scr(panel, platform::ui::ui().screenSize());
    });
    tryStep([&] {
        if (rt1.tag() != u"a") {
            goFirst();
            rt1.setTag(u"a");
        }
    });
}

double FrmReport::pageHeight() const
{
    const auto& find = control(u"FrFind");
    return self().height() - 1250 - (control(u"Frame8").height() - BottomBarHeight)
        - (find.visible() ? find.height() : 0);
}

// The window's own controls, which the form did not have, go where the form's leave room
// at any size: Recent beside the page number when the title leaves room for it, the rest
// in the bottom bar between the form's controls and the page label, and on a second row
// of the bar when they do not fit there.
void FrmReport::placeOwnControls()
{
    auto& recent = control(u"CmdRecent");
    const auto& number = control(u"LBPage");
    const double recentLeft = number.left() + number.width() + OwnControlGap;
    m_recentInBottomBar = recentLeft + recent.width() + OwnControlGap > control(u"lb1").left();
    if (!m_recentInBottomBar)
        recent.move(recentLeft, control(u"CmdFst").top());
    std::vector<forms::Control*> flowing;
    if (m_recentInBottomBar)
        flowing.push_back(&recent);
    for (auto name : { u"CmdSavePdf", u"ChPaper", u"CmdPrintPaper" })
        flowing.push_back(&control(name));
    const auto& last = control(u"Label8");
    double x = last.left() + last.width() + 2 * OwnControlGap;
    double limit = control(u"LbPageNo").left() - OwnControlGap;
    int row = 0;
    for (forms::Control* own : flowing) {
        if (!own->visible())
            continue;
        if (row == 0 && x + own->width() > limit) {
            row = 1;
            x = OwnControlGap;
            limit = self().width() - 2 * OwnControlGap;
        }
        // Check boxes sit a little lower than buttons, as in the form's own row.
        const double top = (own->kind() == forms::ControlKind::CheckBox ? 160 : 120) + row * BottomBarRow;
        own->move(x, top);
        x += own->width() + OwnControlGap;
    }
    control(u"Frame8").set(u"Height", BottomBarHeight + row * BottomBarRow);
}

// Recent is the window's control, not the bar's: in the bar it is placed by the bar's.
void FrmReport::placeRecentInBottomBar()
{
    if (!m_recentInBottomBar)
        return;
    auto& recent = control(u"CmdRecent");
    const auto& bar = control(u"Frame8");
    recent.move(bar.left() + recent.left(), bar.top() + recent.top());
}

void FrmReport::startCalculator()
{
    if (const auto program = platform::ui::calculatorProgram())
        platform::ui::ui().startProgram(*program);
}

void FrmReport::close()
{
    state::moduleState().WindowOpen = false;
    try {
        unload();
    } catch (const std::exception&) {
        // Closing goes on whatever unloading met.
    }
}

}  // namespace vm::viewer
