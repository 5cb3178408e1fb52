#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/fs/Files.h"
#include "platform/store/IniFile.h"
#include "platform/ui/HeadlessUi.h"
#include "state/ModuleState.h"
#include "support/TempRoot.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportWindowFixture.h"

using namespace vm;
using namespace vm::automation;
using platform::ui::ShownItem;
using settings::Edition;
using viewer::FrmReport;

using test::errorOf;
using test::FF;
using test::pagesFile;
using test::ReportWindow;

TEST_F(ReportWindow, OpensOnTheFirstPageOfItsFile)
{
    auto w = open(pagesFile(3));
    EXPECT_EQ(caption(*w, u"LbPageNo"), u"Page 1/3");
    EXPECT_EQ(w->view().text(), std::u16string(u"Page 1\r\nTotal 10\r\n") + FF);
    EXPECT_TRUE(state::moduleState().WindowOpen);
    EXPECT_TRUE(w->self().visible());
    EXPECT_FALSE(w->control(u"CmdBck").enabled());  // the first activation went to the first page
    EXPECT_TRUE(w->control(u"CmdNxt").enabled());
    EXPECT_EQ(w->control(u"Rt1").tag(), u"a");
    EXPECT_EQ(w->control(u"Tend").toolTipText(), u" 3  : Maximum ");
}

TEST_F(ReportWindow, CaptionShowsTheStatusAfterTheFirstTick)
{
    auto w = open(pagesFile(3));
    forms::Application::current().tick(300);
    EXPECT_EQ(w->self().caption(), u" Report View   [ Col : 0 Line : 1 ]  1   Velmora Computer  [V.36]");
    // The caret at the start of the second line, five characters selected.
    w->view().setSelStart(8);
    w->view().setSelLength(5);
    w->click(w->control(u"Rt1"));
    forms::Application::current().tick(300);
    EXPECT_EQ(w->self().caption(), u" Report View   [ Col : 0 Line : 2 ]  5   Velmora Computer  [V.36]");
}

TEST_F(ReportWindow, RendersBoldAndKeepsTheHiddenCodes)
{
    auto w = open("AB\x1b"
                  "ECD\x1b"
                  "FE\f");
    const auto runs = w->view().runs();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].length, 2);
    EXPECT_EQ(runs[1].format.size, 1);
    EXPECT_EQ(runs[1].format.color, 0xFFFFFF);
    EXPECT_EQ(runs[2].start, 4);
    EXPECT_TRUE(runs[2].format.bold);
    EXPECT_EQ(runs[2].format.color, 128);
    EXPECT_EQ(w->view().text(),
        std::u16string(u"AB\x1b"
                       u"ECD\x1b"
                       u"FE")
            + FF);
    EXPECT_EQ(w->view().selStart(), 0);
    EXPECT_EQ(w->view().selLength(), 1);
}

TEST_F(ReportWindow, PagingButtonsMoveAndDisableThemselves)
{
    auto w = open(pagesFile(10));
    w->click(w->control(u"CmdLast"));
    EXPECT_EQ(caption(*w, u"LbPageNo"), u"Page 10/10");
    EXPECT_EQ(caption(*w, u"LBPage"), u"10");
    EXPECT_FALSE(w->control(u"CmdNxt").enabled());
    EXPECT_TRUE(w->control(u"CmdBck").enabled());
    w->click(w->control(u"CmdBck"));
    EXPECT_EQ(w->CurrentPage, 8);
    EXPECT_TRUE(w->control(u"CmdNxt").enabled());
    w->click(w->control(u"CmdFst"));
    EXPECT_EQ(w->CurrentPage, 0);
    w->control(u"CmdBck").setEnabled(true);
    w->click(w->control(u"CmdBck"));
    EXPECT_EQ(w->CurrentPage, 0);
    EXPECT_FALSE(w->control(u"CmdBck").enabled());
}

TEST_F(ReportWindow, OnePageReportStaysOnItsPage)
{
    auto w = open("only page\f");
    w->click(w->control(u"CmdNxt"));
    EXPECT_FALSE(w->control(u"CmdNxt").enabled());
    EXPECT_EQ(caption(*w, u"LbPageNo"), u"Page 1/1");
    EXPECT_EQ(w->view().text(), std::u16string(u"only page") + FF);
}

TEST_F(ReportWindow, GotoBoxGoesToTheTypedPage)
{
    auto w = open(pagesFile(10));
    auto& box = w->control(u"Text2");
    EXPECT_TRUE(box.visible());
    w->click(w->control(u"CmdNxt"));
    w->type(box, u"7x\r");
    EXPECT_EQ(w->CurrentPage, 6);
    EXPECT_EQ(caption(*w, u"LbPageNo"), u"Page 7/10");
    EXPECT_EQ(caption(*w, u"LBPage"), u"2");  // as the last paging button left it
    EXPECT_EQ(box.text(), u"7");
    w->click(w->control(u"CmdNxt"));  // leaving the box empties it
    EXPECT_EQ(box.text(), u"");
    for (const char16_t* typed : { u"0\r", u"11\r", u"\r" }) {
        w->type(box, typed);
        const auto shown = platform::ui::headlessUi().takeShown();
        ASSERT_EQ(shown.size(), 1u) << toUtf8(typed);
        EXPECT_EQ(shown[0].prompt, u" Select Valid PageNo...!");
        EXPECT_EQ(shown[0].buttons, 16);
        EXPECT_EQ(shown[0].title, u"");
        EXPECT_EQ(w->CurrentPage, 7);
        box.setText(u"");
    }
}

TEST_F(ReportWindow, GotoBoxNeedsSixPages)
{
    for (auto [count, shown] : { std::pair { 5, false }, std::pair { 6, true } }) {
        auto w = open(pagesFile(count));
        EXPECT_EQ(w->control(u"Text2").visible(), shown) << count;
        EXPECT_EQ(w->control(u"SpLebal3").visible(), shown) << count;
    }
}

TEST_F(ReportWindow, FeatureFlagsHideTheirControls)
{
    state::moduleState().Features = {};
    const auto w = [&] {
        state::moduleState().Features = {};
        const auto file = root.path() / "flags.prn";
        std::ofstream(file) << pagesFile(2);
        state::moduleState().ReportPath = fromUtf8(file.string());
        auto window
            = FrmReport::create(Edition::Current, viewer::requestWithHostOptions(state::moduleState().ReportPath));
        window->show();
        return window;
    }();
    for (auto name : { u"Check3", u"Check2", u"Text4", u"Label7", u"CmdImport", u"JeweledButton1", u"CmdPrint",
             u"Label8", u"Label4" })
        EXPECT_FALSE(w->control(name).visible()) << toUtf8(name);
    EXPECT_EQ(w->control(u"Frame6").top(), 20000);
    w->click(w->control(u"CmdNxt"));
    EXPECT_EQ(w->CurrentPage, 1);
    EXPECT_TRUE(std::filesystem::exists(root.path() / "flags.prn"));
}

TEST_F(ReportWindow, CtrlClickZoomsInAndOut)
{
    auto w = open("\x0fx\x12 \x0e\x1b"
                  "E\x1b"
                  "GT\x14\x1b"
                  "F\x1b"
                  "H\f");
    w->click(w->control(u"Rt1"), forms::mouse::Left, forms::shift::Ctrl);
    EXPECT_TRUE(w->ZoomOn);
    EXPECT_EQ(w->view().fontSize(), 15);
    EXPECT_EQ(w->view().formatAt(1).size, 9.25);
    EXPECT_EQ(w->view().formatAt(9).size, 29);
    EXPECT_EQ(caption(*w, u"Command2"), u"Zoom Out");
    w->click(w->control(u"Rt1"), forms::mouse::Left, forms::shift::Ctrl);
    EXPECT_FALSE(w->ZoomOn);
    EXPECT_EQ(w->view().fontSize(), 12);
    EXPECT_EQ(w->view().formatAt(1).size, 7);
    EXPECT_EQ(w->view().formatAt(9).size, 20);
}

// The continuous view shows the report as loaded, and its status line counts over the
// whole text, form feeds and line ends included.
TEST_F(ReportWindow, ContinuousViewIsTheLoadedReportWithItsLinesCounted)
{
    auto w = open(pagesFile(3));
    std::ofstream(std::filesystem::path(toUtf8(state::moduleState().ReportPath)).string() + ".new") << "other";
    std::filesystem::rename(toUtf8(state::moduleState().ReportPath) + ".new", toUtf8(state::moduleState().ReportPath));
    w->click(w->control(u"Check3"));
    EXPECT_EQ(w->view().text(), fromUtf8(pagesFile(3)));
    // Page 1 is 18 units; the third line is page 2's first, after the form feed.
    w->view().setSelStart(19);
    w->click(w->control(u"Rt1"));
    forms::Application::current().tick(300);
    EXPECT_EQ(w->self().caption(), u" Report View   [ Col : 1 Line : 3 ]  0   Velmora Computer  [V.36]");
}

// "Cont..": the whole file on the page shown, its codes hidden as on the pages; paging
// (Ctrl+End too) scrolls to the page within it, and single pages come back on the page
// the caret is on.
TEST_F(ReportWindow, ContinuousViewStaysOnThePageShownWithItsCodesHidden)
{
    const std::string bytes = "A\x1b"
                              "EB\x1b"
                              "F\r\n\fC\x1b"
                              "ED\x1b"
                              "F\r\n\fE\r\n\f";
    const int32_t page2 = 9;
    const int32_t page3 = 18;
    auto w = open(bytes);
    w->click(w->control(u"CmdNxt"));
    w->click(w->control(u"Check3"));
    EXPECT_EQ(w->view().text(), fromUtf8(bytes));
    EXPECT_EQ(w->view().selStart(), page2);
    EXPECT_EQ(w->view().topLine(), 1);
    for (int32_t code : { 1, 2, 4, 5, page2 + 1, page2 + 2 })
        EXPECT_EQ(w->view().formatAt(code).size, viewer::hiddenSize) << code;
    EXPECT_TRUE(w->view().formatAt(page2 + 3).bold);

    w->click(w->control(u"CmdLast"));
    EXPECT_EQ(w->CurrentPage, 2);
    EXPECT_EQ(w->control(u"Check3").value(), 1);
    EXPECT_EQ(w->view().text(), fromUtf8(bytes));
    EXPECT_EQ(w->view().selStart(), page3);
    EXPECT_EQ(w->view().topLine(), 2);

    w->view().setSelStart(page2 + 1);
    w->click(w->control(u"Check3"));
    EXPECT_EQ(w->CurrentPage, 1);
    EXPECT_EQ(caption(*w, u"LbPageNo"), u"Page 2/3");
    EXPECT_EQ(w->view().text(),
        std::u16string(u"C\x1b"
                       u"ED\x1b"
                       u"F\r\n")
            + FF);
}

// A person's own window opens in the paper view and in the view chosen there since; a
// host's opens on the page view and leaves the choice alone.
TEST_F(ReportWindow, APersonsWindowOpensInTheViewChosenLast)
{
    struct Step {
        bool persons;
        int opensWith;
        int chosen;
    };
    const Step steps[] = {
        { true, 1, 0 },  // the first time: paper; the page view chosen
        { true, 0, 0 },  // remembered
        { false, 0, 1 },  // a host's window: the page view; its choice is its own
        { true, 0, 1 },  // still the page view; paper chosen
        { true, 1, 1 },
    };
    for (const auto& step : steps) {
        auto w = open(pagesFile(2));
        if (step.persons)
            w->useRememberedView();
        EXPECT_EQ(w->control(u"ChPaper").value(), step.opensWith) << &step - steps;
        if (w->control(u"ChPaper").value() != step.chosen)
            w->click(w->control(u"ChPaper"));
        w->unload();
    }
}

// The page view and the paper view read the file in one code page: the bill's "\xa9" is
// "©" in both, not "©" on the screen and "⌐" on paper.
TEST_F(ReportWindow, PageAndPaperViewsShowTheSameCharacters)
{
    auto w = open("\xa9 Velmora\r\n\f");
    EXPECT_EQ(w->view().text().substr(0, 9), u"\u00a9 Velmora");
    const escp::Page form = w->paperForm(0);
    ASSERT_FALSE(form.runs.empty());
    EXPECT_EQ(form.runs[0].text, u"\u00a9 Velmora");
}

namespace {

struct Box {
    double left, top, right, bottom;
    bool overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where a control stands in the window, in twips.
Box placed(const forms::Control& control)
{
    double left = control.left();
    double top = control.top();
    for (const forms::Control* in = control.container(); in; in = in->container()) {
        left += in->left();
        top += in->top();
    }
    return { left, top, left + control.width(), top + control.height() };
}

bool shown(const forms::Control& control)
{
    for (const forms::Control* at = &control; at; at = at->container()) {
        if (!at->visible())
            return false;
    }
    return true;
}

}  // namespace

// The window's own controls (Recent, Save as PDF, Paper view, Print as on paper) overlap
// none of the others and stay inside the window, from 1024 x 768 pixels at scale 1 to the
// same screen at scale 2 (a window of half as many twips), and on a large screen.
TEST_F(ReportWindow, OwnControlsOverlapNoneAtAnySize)
{
    const std::pair<double, double> sizes[] = { { 15360, 10400 }, { 12288, 8300 }, { 10240, 6900 }, { 7680, 5200 },
        { 12800, 7600 }, { 19200, 11300 }, { 28800, 16200 } };
    const char16_t* own[] = { u"CmdRecent", u"CmdSavePdf", u"ChPaper", u"CmdPrintPaper" };
    auto w = open(pagesFile(8));
    for (const auto& [width, height] : sizes) {
        w->resize(width, height);
        for (const char16_t* name : own) {
            const auto& control = w->control(name);
            const Box box = placed(control);
            EXPECT_TRUE(shown(control)) << toUtf8(name) << " at " << width;
            EXPECT_LE(box.right, width) << toUtf8(name) << " at " << width;
            EXPECT_LE(box.bottom, height) << toUtf8(name) << " at " << width;
            for (const forms::Control* other : w->controls()) {
                const bool container
                    = other->kind() == forms::ControlKind::Frame || other->kind() == forms::ControlKind::Form;
                if (other == &control || container || !shown(*other) || other->width() <= 0)
                    continue;
                EXPECT_FALSE(box.overlaps(placed(*other)))
                    << toUtf8(name) << " overlaps " << toUtf8(other->name()) << " at " << width;
            }
        }
    }
}

TEST_F(ReportWindow, SearchMarksEveryMatch)
{
    auto w = open("Total 1\r\nsub TOTAL\f");
    w->type(w->control(u"Text4"), u"total\r");
    for (int32_t at : { 0, 13 }) {
        EXPECT_EQ(w->view().formatAt(at).color, 33023) << at;
        EXPECT_TRUE(w->view().formatAt(at + 4).bold) << at;
    }
    EXPECT_EQ(w->view().formatAt(5).color, 0);
    EXPECT_EQ(w->view().selStart(), 13);
    EXPECT_TRUE(w->view().enabled());
}

TEST_F(ReportWindow, EscStopsARunningSearch)
{
    std::string page;
    for (int i = 0; i < 50; ++i)
        page += "total\r\n";
    auto w = open(page + "\f");
    int steps = 0;
    platform::ui::headlessUi().setPendingEvents([&] {
        if (++steps == 3)
            w->type(w->control(u"Text4"), u"\x1b");
    });
    w->type(w->control(u"Text4"), u"total\r");
    platform::ui::headlessUi().setPendingEvents(nullptr);
    EXPECT_EQ(w->view().formatAt(7).color, 33023);
    EXPECT_EQ(w->view().formatAt(14).color, 33023);
    EXPECT_EQ(w->view().formatAt(21).color, 0);
}

TEST_F(ReportWindow, EditClearsVisualUntilShiftRightClick)
{
    auto w = open("\x1b"
                  "Ebold\x1b"
                  "F\f\x1b"
                  "Emore\x1b"
                  "F\f");
    auto& edit = w->control(u"Check2");
    w->click(edit);
    EXPECT_FALSE(w->view().locked());
    EXPECT_EQ(w->control(u"Check1").value(), 0);
    EXPECT_NE(w->control(u"Op", 1).value(), 0);
    w->click(w->control(u"CmdNxt"));
    EXPECT_EQ(w->view().runs().size(), 1u);  // raw codes, no styling
    w->click(edit, forms::mouse::Right, forms::shift::Shift);
    EXPECT_EQ(w->control(u"Check1").value(), 1);
    w->click(w->control(u"CmdFst"));
    EXPECT_TRUE(w->view().formatAt(2).bold);
}

TEST_F(ReportWindow, PopupMenuOffersPasteOnlyWhenEditing)
{
    auto w = open("abc\f");
    w->click(w->control(u"Rt1"), forms::mouse::Right);
    ASSERT_TRUE(w->lastPopup());
    EXPECT_EQ(w->lastPopup()->menu, &w->control(u"AQ"));
    EXPECT_FALSE(w->control(u"pppp").enabled());
    w->view().setSelStart(1);
    w->view().setSelLength(2);
    w->control(u"cccc").raise(u"Click");
    EXPECT_EQ(platform::ui::headlessUi().clipboardText(), u"bc");
    w->control(u"ht").raise(u"Click");
    EXPECT_EQ(w->view().formatAt(1).color, 255);
    w->click(w->control(u"Check2"));
    w->click(w->control(u"Rt1"), forms::mouse::Right);
    EXPECT_TRUE(w->control(u"pppp").enabled());
    w->view().setSelStart(0);
    w->control(u"pppp").raise(u"Click");
    EXPECT_EQ(w->view().text().substr(0, 5), u"bcabc");
}

TEST_F(ReportWindow, ColoursChosenAreStoredAndUsedNextTime)
{
    auto w = open("\x1b"
                  "Ebold\x1b"
                  "F\f\x1b"
                  "Emore\x1b"
                  "F\f");
    platform::ui::headlessUi().queue({ ShownItem::Kind::Color, 65280 });
    w->control(u"TXt", 1).raise(u"DblClick");
    EXPECT_EQ(CLng(w->control(u"Lb", 1).get(u"ForeColor")), 65280);
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Bold", u"?"), u"65280");
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Cond", u"?"), u"8388736");
    EXPECT_EQ(w->view().formatAt(2).color, 128);  // the page in view keeps its colours
    w->click(w->control(u"CmdNxt"));
    EXPECT_EQ(w->view().formatAt(2).color, 65280);
    auto later = open("\x1b"
                      "Ex\x1b"
                      "F\f");
    EXPECT_EQ(later->view().formatAt(2).color, 65280);

    w->control(u"TXt", 5).raise(u"DblClick");  // cancelled: the dialog's colour of this window
    EXPECT_EQ(CLng(w->control(u"TXt", 5).get(u"BackColor")), 65280);
    later->control(u"TXt", 5).raise(u"DblClick");  // cancelled the first time: black
    EXPECT_EQ(CLng(later->control(u"TXt", 5).get(u"BackColor")), 0);
}

TEST_F(ReportWindow, BackgroundAndOptionsComeFromTheSettings)
{
    platform::store::WriteIniValue(u"c:\\temp1\\.ini", u"ReportView", u"RepotBackColor", u"12345");
    platform::store::WriteIniValue(u"c:\\temp1\\.ini", u"ReportView", u"PrnDefult", u"L");
    auto w = open("x\f");
    EXPECT_EQ(w->view().backColor(), 12345);
    EXPECT_NE(w->control(u"OptCharMode").value(), 0);  // "L" without local printing reads as "D"
    EXPECT_FALSE(w->control(u"OptDosLocal").visible());

    w->click(w->control(u"Check5"));
    EXPECT_TRUE(w->control(u"OptDosLocal").visible());
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Localdos", u"?"), u"T");
    w->click(w->control(u"Check5"));
    EXPECT_FALSE(w->control(u"OptDosLocal").visible());
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Localdos", u"?"), u"F");
}

TEST_F(ReportWindow, TearAmountsRoundTrip)
{
    auto w = open("x\f");
    w->control(u"Comtear").setListIndex(3);
    w->control(u"ComtearOut").setListIndex(5);
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Ttt", u"?"), u"0305");
    auto again = open("x\f");
    EXPECT_EQ(again->control(u"Comtear").text(), u"3");
    EXPECT_EQ(again->control(u"ComtearOut").text(), u"5");
    EXPECT_EQ(again->control(u"Chtear").value(), 1);
}

TEST_F(ReportWindow, SettingsThatAreNotNumbersFailTheLoad)
{
    platform::store::WriteIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Bold", u"green");
    const size_t before = forms::Application::current().forms().size();
    EXPECT_EQ(errorOf([&] { open("x\f"); }), err::TypeMismatch);
    EXPECT_EQ(forms::Application::current().forms().size(), before);
}

TEST_F(ReportWindow, AMissingFileOpensNoWindow)
{
    state::moduleState().ReportPath = fromUtf8((root.path() / "missing.prn").string());
    auto window = FrmReport::create(Edition::Current, viewer::requestWithHostOptions(state::moduleState().ReportPath));
    EXPECT_EQ(errorOf([&] { window->show(); }), err::FileNotFound);
    EXPECT_TRUE(forms::Application::current().forms().empty());
}

TEST_F(ReportWindow, OddFilesStillOpen)
{
    struct Case {
        std::string bytes;
        const char16_t* label;
        size_t viewLength;
    };
    const Case cases[] = {
        { "", u"Page 1/1", 1 },
        { "\f\f\f", u"Page 1/3", 1 },
        { std::string("a\0b\rc\rd", 7) + "\f", u"Page 1/1", 8 },
        { "no form feed at all", u"Page 1/1", 20 },
    };
    for (const auto& c : cases) {
        auto w = open(c.bytes);
        EXPECT_EQ(caption(*w, u"LbPageNo"), c.label);
        EXPECT_EQ(w->view().text().size(), c.viewLength);
        EXPECT_EQ(w->view().text().back(), FF);
    }
}

TEST_F(ReportWindow, CalculatorAndClosing)
{
    ::setenv("VM003_CALCULATOR", "xcalc", 1);
    auto w = open("x\f");
    w->click(w->control(u"Image1"));
    ::unsetenv("VM003_CALCULATOR");
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, u"xcalc");

    auto other = open("y\f");
    w->click(w->control(u"JeExit"));
    EXPECT_FALSE(state::moduleState().WindowOpen);  // although the other window is open
    EXPECT_EQ(forms::Application::current().forms().size(), 1u);
}

TEST_F(ReportWindow, FirstEditionKeepsSettingsInTheUserStore)
{
    auto w = open("\x1b"
                  "Gx\x1b"
                  "H\f",
        Edition::First);
    EXPECT_EQ(w->view().formatAt(2).color, 128);  // its double-strike pass colours as bold
    platform::ui::headlessUi().queue({ ShownItem::Kind::Color, 255 });
    w->control(u"TXt", 1).raise(u"DblClick");
    EXPECT_TRUE(std::filesystem::exists(root.path() / "user-settings" / "VRepod.ini"));
    EXPECT_FALSE(std::filesystem::exists(root.path() / "c/temp1/.ini"));
}

TEST_F(ReportWindow, PrintExportBuildsTheChosenRange)
{
    auto w = open("one\ftwo \x1b"
                  "Ebold\x1b"
                  "F\fthree\f");
    w->PrintExport();  // "All Pages", selected by the activation
    EXPECT_EQ(w->rangeBox().text(),
        std::u16string(u"one\ftwo \x1b"
                       u"Ebold\x1b"
                       u"F\fthree\f"));
    EXPECT_TRUE(w->rangeBox().formatAt(10).bold);
    w->click(w->control(u"CmdNxt"));
    w->control(u"Op", 1).setValue(1);
    w->PrintExport();
    EXPECT_EQ(w->rangeBox().text(),
        std::u16string(u"two \x1b"
                       u"Ebold\x1b"
                       u"F\f"));
    w->control(u"Op", 2).setValue(1);
    EXPECT_TRUE(w->control(u"Tst").enabled());
    w->control(u"Tst").setText(u"2");
    w->control(u"Tend").setText(u"3");
    w->PrintExport();
    EXPECT_EQ(w->rangeBox().text(),
        std::u16string(u"two \x1b"
                       u"Ebold\x1b"
                       u"F\fthree\f"));
}

TEST_F(ReportWindow, WindowLinkShowsThePageAsHtml)
{
    auto w = open("A & B \x1b"
                  "Ebold\x1b"
                  "F\f");
    w->click(w->control(u"Label8"));
    const auto html = platform::fs::readBytes(root.path() / "c/htmlexp.html");
    EXPECT_NE(html.find("A&nbsp;&amp;&nbsp;B"), std::string::npos);
    EXPECT_EQ(state::moduleState().BrowserPath, u"c:\\htmlexp.html");
    bool previewShown = false;
    for (const auto& entry : forms::Application::current().forms())
        previewShown = previewShown || (entry.form->formName() == u"frmBrowser" && entry.form->self().visible());
    EXPECT_TRUE(previewShown);
}
