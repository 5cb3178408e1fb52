/*
 * Tests drive FrmBrowser, the print-preview window, through a HeadlessBrowser and the headless UI,
 * checking layout while loading, zoom steps, copies, printing, landscape page setup, edition
 * differences and window reuse. open() stores the path in module state and presents the window;
 * helpers then read the browser's recorded calls, and sent() reduces them to the commands worth
 * comparing. Tests leave process-wide state behind, namely the loaded window, module state, shown
 * UI items and the browser factory, so TearDown resets all four. holdNavigations must run before
 * open() so the window's browser comes from the holding factory.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "browser/BrowserTexts.h"
#include "browser/FrmBrowser.h"
#include "browser/HeadlessBrowser.h"
#include "forms/Application.h"
#include "platform/ui/HeadlessUi.h"
#include "state/ModuleState.h"

namespace vm::browser {
namespace {

using settings::Edition;

// MousePointer value the window shows while a page is still loading.
constexpr int16_t Hourglass = 11;

// A command the window sent, without zoom reads and writes.
struct Sent {
    BrowserCall::Kind kind;
    int32_t command;
    int32_t option;
    bool operator==(const Sent&) const = default;
};
// TypeKeys entries carry no command or option, so LandscapeKeys uses zeros to match what sent()
// records for them.
constexpr Sent PageSetupPrompt { BrowserCall::Kind::Exec, 8, 1 };
constexpr Sent PreviewPrompt { BrowserCall::Kind::Exec, 7, 1 };
constexpr Sent PrintQuietly { BrowserCall::Kind::Exec, 6, 2 };
constexpr Sent LandscapeKeys { BrowserCall::Kind::TypeKeys, 0, 0 };

class FrmBrowserTest : public testing::Test {
protected:
    // The window is unloaded before collect runs, module state goes back to defaults, shown items
    // are drained, and the factory is cleared so a holding factory set by holdNavigations does not
    // reach the next test.
    void TearDown() override
    {
        if (auto window = FrmBrowser::loaded())
            window->unload();
        forms::Application::current().collect();
        state::moduleState() = {};
        platform::ui::headlessUi().takeShown();
        setWebBrowserFactory(nullptr);
    }

    // Pages that stay loading until the test completes them.
    static void holdNavigations()
    {
        // Each browser this factory makes holds its navigations, so the page stays loading until
        // completeNavigation finishes it.
        setWebBrowserFactory([] {
            auto browser = std::make_unique<HeadlessBrowser>();
            browser->holdNavigation(true);
            return browser;
        });
    }

    // The window takes its page from BrowserPath in module state, so it is set before present; PL1
    // is the orientation and RPrint the print switch, as the landscape and print-switch tests use
    // them.
    static std::shared_ptr<FrmBrowser> open(Edition edition = Edition::Current, std::u16string_view PL1 = u"",
        uint8_t RPrint = 1, std::u16string_view path = u"/reports/sales.html")
    {
        state::moduleState().BrowserPath = path;
        return FrmBrowser::present(edition, PL1, RPrint);
    }

    static HeadlessBrowser& headless(const FrmBrowser& window)
    {
        // A reference dynamic_cast throws std::bad_cast if the window's browser is some other
        // kind.
        return dynamic_cast<HeadlessBrowser&>(window.browser());
    }

    static std::vector<Sent> sent(const FrmBrowser& window)
    {
        std::vector<Sent> commands;
        // takeCalls empties the log, so each sent() returns only commands since the previous read;
        // zoom Exec calls are dropped, and every TypeKeys call must carry the landscape keys with
        // a 5 ms delay.
        for (const auto& call : headless(window).takeCalls()) {
            if (call.kind == BrowserCall::Kind::TypeKeys) {
                EXPECT_EQ(call.text, texts::LandscapeKeys);
                EXPECT_EQ(call.delayMs, 5);
                commands.push_back(LandscapeKeys);
            } else if (call.kind == BrowserCall::Kind::Exec && call.command != BrowserCommand::Zoom) {
                commands.push_back(
                    { call.kind, static_cast<int32_t>(call.command), static_cast<int32_t>(call.option) });
            }
        }
        return commands;
    }

    static void click(FrmBrowser& window, std::u16string_view name) { window.click(window.control(name)); }
};

TEST_F(FrmBrowserTest, LoadShowsTheBrowserPathAndTheRevision)
{
    auto window = open();
    EXPECT_TRUE(state::moduleState().WindowOpen);
    EXPECT_EQ(window->path(), u"/reports/sales.html");
    EXPECT_EQ(headless(*window).locationUrl(), u"/reports/sales.html");
    EXPECT_EQ(window->control(u"LVer").caption(), u"36");
    EXPECT_EQ(window->self().caption(), u"Velmora Computer - Print Utility -Window Base");
    EXPECT_EQ(window->control(u"SpLebal1").caption(), u"SpLebal1");
    EXPECT_EQ(window->label3D(u"SpLebal2")->captionStyle(), 2);
}

TEST_F(FrmBrowserTest, PageShownLaysOutTheWindow)
{
    auto window = open();
    // For a window of 28800 by 16200 the browser sits at top 400 and left 30 and fills the rest:
    // width 28800 - 30 = 28770, height 16200 - 1200 = 15000, and Frame1 sits 4155 + 260 in from
    // the right edge.
    auto& view = window->control(u"brwWebBrowser");
    EXPECT_EQ(view.top(), 400);
    EXPECT_EQ(view.left(), 30);
    EXPECT_EQ(view.width(), 28800 - 30);
    EXPECT_EQ(view.height(), 16200 - 1200);
    EXPECT_EQ(window->control(u"Frame1").left(), 28800 - 4155 - 260);
    // Pointer back at 0 shows the page finished loading.
    EXPECT_EQ(automation::CInt(window->self().get(u"MousePointer")), 0);
}

TEST_F(FrmBrowserTest, LoadingPageShrinksTheBrowserAndResizeWaits)
{
    holdNavigations();
    auto window = open();
    auto& view = window->control(u"brwWebBrowser");
    // While loading, the browser is shrunk to 100 by 30 and the hourglass shows; a resize in this
    // state is held back and applied when the page completes, so width jumps to 20000 - 30.
    EXPECT_EQ(view.width(), 100);
    EXPECT_EQ(view.height(), 30);
    EXPECT_EQ(automation::CInt(window->self().get(u"MousePointer")), Hourglass);

    window->resize(20000, 12000);
    EXPECT_EQ(view.width(), 100);

    headless(*window).completeNavigation();
    EXPECT_EQ(view.width(), 20000 - 30);
    EXPECT_EQ(automation::CInt(window->self().get(u"MousePointer")), 0);

    // Following a link starts loading again and shrinks the browser; once it completes, a fresh
    // resize lays out at once.
    headless(*window).followLink(u"/reports/next.html");
    EXPECT_EQ(view.width(), 100);
    headless(*window).completeNavigation();
    window->resize(15000, 9000);
    EXPECT_EQ(view.width(), 15000 - 30);
    EXPECT_EQ(window->control(u"Frame1").left(), 15000 - 4155 - 260);
}

TEST_F(FrmBrowserTest, WindowSmallerThanTheBarLeavesTheBrowserEmpty)
{
    auto window = open();
    // 800 high is less than the 1200 taken from the height, so the browser height stops at 0
    // instead of going negative.
    window->resize(2000, 800);
    EXPECT_EQ(window->control(u"brwWebBrowser").height(), 0);
}

TEST_F(FrmBrowserTest, ZoomStopsAtTheSmallestAndLargestStep)
{
    struct Case {
        std::u16string_view control;
        int32_t zoomAfter;
    };
    // Zoom starts at 2: SpLebal1 steps up to 4 and stays there, SpLebal2 steps down to 0 and
    // stays, and each result is read both from the browser and from ZoomLevel.
    const Case clicks[] = { { u"SpLebal1", 3 }, { u"SpLebal1", 4 }, { u"SpLebal1", 4 }, { u"SpLebal2", 3 },
        { u"SpLebal2", 2 }, { u"SpLebal2", 1 }, { u"SpLebal2", 0 }, { u"SpLebal2", 0 }, { u"SpLebal1", 1 } };
    auto window = open();
    for (const auto& c : clicks) {
        click(*window, c.control);
        EXPECT_EQ(headless(*window).zoom(), c.zoomAfter) << automation::toUtf8(c.control);
        EXPECT_EQ(automation::CLng(window->ZoomLevel), c.zoomAfter);
    }
}

TEST_F(FrmBrowserTest, ZoomReadsThenWritesTheStepWithoutPrompting)
{
    auto window = open();
    // Discards the calls from opening so only the click's two Zoom calls are counted: a read with
    // empty input, then a write of the new step 3, both without a prompt.
    headless(*window).takeCalls();
    click(*window, u"SpLebal1");
    const auto zooms = headless(*window).calls(BrowserCommand::Zoom);
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_TRUE(zooms[0].input.isEmpty());
    EXPECT_EQ(automation::CLng(zooms[1].input), 3);
    for (const auto& call : zooms)
        EXPECT_EQ(call.option, CommandOption::DoNotPromptUser);
}

TEST_F(FrmBrowserTest, PrintSendsOnePrintCommandPerCopy)
{
    struct Case {
        std::u16string_view typed;
        size_t prints;
        std::u16string_view copiesAfter;
    };
    // Copies come from the leading digits of Text3: "3x" prints 3 and stays as typed, while "0",
    // "x" and "" fall back to one copy and the box is rewritten to "1". Each copy is its own Print
    // call with input 1, and Print turns itself off afterwards.
    const Case cases[] = { { u"2", 2, u"2" }, { u"12", 12, u"12" }, { u"0", 1, u"1" }, { u"x", 1, u"1" },
        { u"", 1, u"1" }, { u"3x", 3, u"3x" } };
    for (const auto& c : cases) {
        // A fresh window per case, because the click leaves Print disabled.
        auto window = open();
        window->control(u"Text3").setText(c.typed);
        headless(*window).takeCalls();
        click(*window, u"CmdPrint");
        const auto prints = headless(*window).calls(BrowserCommand::Print);
        EXPECT_EQ(prints.size(), c.prints) << automation::toUtf8(c.typed);
        for (const auto& call : prints) {
            EXPECT_EQ(call.option, CommandOption::DoNotPromptUser);
            EXPECT_EQ(call.input.type(), automation::VarType::Integer);
            EXPECT_EQ(automation::CInt(call.input), 1);
        }
        EXPECT_EQ(window->control(u"Text3").text(), c.copiesAfter);
        EXPECT_FALSE(window->control(u"CmdPrint").enabled());
        window->unload();
    }
}

// In a window a person uses, Print sent the copies without a dialog and then turned
// itself off: it offers the browser's print dialog, starting at the copies box, every time.
TEST_F(FrmBrowserTest, PrintOffersTheDialogWithTheCopiesAndStaysOn)
{
    struct Case {
        std::u16string_view typed;
        int16_t copies;
    };
    // With the dialog offered, one Print call carries the whole copy count by the same
    // leading-digit rule and asks the user, and the button stays on for the next case.
    const Case cases[] = { { u"2", 2 }, { u"12", 12 }, { u"0", 1 }, { u"x", 1 }, { u"3x", 3 } };
    auto window = open();
    window->offerPrintDialog();
    for (const auto& c : cases) {
        window->control(u"Text3").setText(c.typed);
        headless(*window).takeCalls();
        click(*window, u"CmdPrint");
        const auto prints = headless(*window).calls(BrowserCommand::Print);
        ASSERT_EQ(prints.size(), 1u) << automation::toUtf8(c.typed);
        EXPECT_EQ(prints[0].option, CommandOption::PromptUser);
        EXPECT_EQ(automation::CInt(prints[0].input), c.copies) << automation::toUtf8(c.typed);
        EXPECT_TRUE(window->control(u"CmdPrint").enabled());
    }
}

TEST_F(FrmBrowserTest, PreViewLabelEnablesPrintingAgain)
{
    auto window = open();
    // lb1 turns Print back on after a print turned it off.
    click(*window, u"CmdPrint");
    EXPECT_FALSE(window->control(u"CmdPrint").enabled());
    click(*window, u"lb1");
    EXPECT_TRUE(window->control(u"CmdPrint").enabled());
}

TEST_F(FrmBrowserTest, ScrollBarSetsTheCopies)
{
    struct Case {
        int32_t value;
        std::u16string_view copies;
    };
    // The scroll bar runs opposite to the count, copies = 100 - value: 97 gives 3, 1 gives 99 and
    // 100 gives 0.
    const Case cases[] = { { 97, u"3" }, { 100, u"0" }, { 1, u"99" }, { 99, u"1" } };
    auto window = open();
    EXPECT_EQ(window->control(u"Text3").text(), u"1");
    for (const auto& c : cases) {
        window->control(u"VScroll1").setValue(c.value);
        EXPECT_EQ(window->control(u"Text3").text(), c.copies) << c.value;
    }
}

TEST_F(FrmBrowserTest, CopiesTakeTwoCharactersAtMost)
{
    auto window = open();
    auto& copies = window->control(u"Text3");
    copies.setText(u"");
    // Typed keys respect a two-character limit, so "123" leaves "12".
    window->type(copies, u"123");
    EXPECT_EQ(copies.text(), u"12");
}

TEST_F(FrmBrowserTest, PrintSwitchZeroDisablesPrintAndPreviewOnActivation)
{
    // Print switch 0 turns off Print and the preview button once the window activates.
    auto window = open(Edition::Current, u"", 0);
    EXPECT_FALSE(window->control(u"CmdPrint").enabled());
    EXPECT_FALSE(window->control(u"JeweledButton1").enabled());
}

TEST_F(FrmBrowserTest, PreViewLabelKeepsForbiddenPrintingOff)
{
    auto window = open(Edition::Current, u"", 0);
    // lb1 does not override print switch 0.
    click(*window, u"lb1");
    EXPECT_FALSE(window->control(u"CmdPrint").enabled());
}

TEST_F(FrmBrowserTest, LandscapeRunsPageSetupOnActivationAndBeforePrintAndPreview)
{
    // With orientation "L", activation sends the page-setup prompt once, and each Print or preview
    // click sends it again right before its own command.
    auto window = open(Edition::Current, u"L");
    EXPECT_EQ(sent(*window), (std::vector<Sent> { PageSetupPrompt }));
    click(*window, u"CmdPrint");
    EXPECT_EQ(sent(*window), (std::vector<Sent> { PageSetupPrompt, PrintQuietly }));
    click(*window, u"JeweledButton1");
    EXPECT_EQ(sent(*window), (std::vector<Sent> { PageSetupPrompt, PreviewPrompt }));
}

TEST_F(FrmBrowserTest, OnlyUpperCaseLOpensThePageSetup)
{
    // Lower case, another letter, empty and doubled L all skip page setup; only "L" exactly opens
    // it.
    for (std::u16string_view orientation : { u"l", u"P", u"", u"LL" }) {
        auto window = open(Edition::Current, orientation);
        click(*window, u"JeweledButton1");
        // Command1's Click adds no command, so only the preview is recorded.
        window->control(u"Command1").raise(u"Click");
        EXPECT_EQ(sent(*window), (std::vector<Sent> { PreviewPrompt })) << automation::toUtf8(orientation);
        window->unload();
    }
}

TEST_F(FrmBrowserTest, ActivationAfterAnotherWindowRunsThePageSetupAgain)
{
    auto window = open(Edition::Current, u"L");
    // Drains the activation commands so only what reactivation sends is compared.
    sent(*window);
    // Showing another form takes activation away, so activate() counts as a fresh activation and
    // repeats the page setup.
    auto other = std::make_shared<forms::Form>(u"FrmReport");
    other->show();
    window->activate();
    EXPECT_EQ(sent(*window), (std::vector<Sent> { PageSetupPrompt }));
    other->unload();
}

TEST_F(FrmBrowserTest, SecondPresentKeepsThePageShown)
{
    auto first = open();
    // A second present with the window loaded returns the same window and leaves its page alone,
    // though BrowserPath takes the new path.
    auto second = open(Edition::Current, u"", 1, u"/reports/other.html");
    EXPECT_EQ(first, second);
    EXPECT_EQ(headless(*second).locationUrl(), u"/reports/sales.html");
    EXPECT_EQ(state::moduleState().BrowserPath, u"/reports/other.html");
}

TEST_F(FrmBrowserTest, ExitClosesAndTheNextWindowShowsTheCurrentPath)
{
    auto first = open();
    // JeExit unloads the window and clears WindowOpen, so the next present builds a new window on
    // the current BrowserPath.
    click(*first, u"JeExit");
    EXPECT_FALSE(state::moduleState().WindowOpen);
    EXPECT_EQ(FrmBrowser::loaded(), nullptr);
    auto next = open(Edition::Current, u"", 1, u"/reports/other.html");
    EXPECT_NE(first, next);
    EXPECT_EQ(headless(*next).locationUrl(), u"/reports/other.html");
}

// The program comes from VM003_CALCULATOR; items shown while opening are drained first so only the
// click's Run item remains, and the variable is removed before the asserts so a failing assert
// cannot leave it set.
TEST_F(FrmBrowserTest, CalculatorStartsFromThePicture)
{
    ::setenv("VM003_CALCULATOR", "galculator", 1);
    auto window = open();
    platform::ui::headlessUi().takeShown();
    click(*window, u"Image1");
    const auto shown = platform::ui::headlessUi().takeShown();
    ::unsetenv("VM003_CALCULATOR");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, platform::ui::ShownItem::Kind::Run);
    EXPECT_EQ(shown[0].prompt, u"galculator");
}

TEST_F(FrmBrowserTest, IntermediateEditionZoomsWithPushButtonsAndHasNoRevision)
{
    // Zoom buttons become push buttons captioned < and >, there is no LVer label, and zoom still
    // steps from 2 to 3.
    auto window = open(Edition::Intermediate);
    EXPECT_EQ(window->control(u"SpLebal2").kind(), forms::ControlKind::CommandButton);
    EXPECT_EQ(window->control(u"SpLebal2").caption(), u"<");
    EXPECT_EQ(window->control(u"SpLebal1").caption(), u">");
    EXPECT_EQ(window->find(u"LVer"), nullptr);
    click(*window, u"SpLebal1");
    EXPECT_EQ(headless(*window).zoom(), 3);
}

TEST_F(FrmBrowserTest, IntermediateEditionTypesLandscapeOnceForPrintAndPreview)
{
    // Landscape keys are typed just before the page setup at activation only, so Print and preview
    // send their commands alone, and reactivation repeats both.
    auto window = open(Edition::Intermediate, u"L");
    EXPECT_EQ(sent(*window), (std::vector<Sent> { LandscapeKeys, PageSetupPrompt }));
    click(*window, u"CmdPrint");
    click(*window, u"JeweledButton1");
    EXPECT_EQ(sent(*window), (std::vector<Sent> { PrintQuietly, PreviewPrompt }));
    auto other = std::make_shared<forms::Form>(u"FrmReport");
    other->show();
    window->activate();
    EXPECT_EQ(sent(*window), (std::vector<Sent> { LandscapeKeys, PageSetupPrompt }));
    other->unload();
}

TEST_F(FrmBrowserTest, FirstEditionWindowIsPlain)
{
    holdNavigations();
    // The first edition ignores the print switch and orientation: Print stays on, no page setup is
    // sent, and loading shows no hourglass or shrinking; the browser starts at the full 28800
    // width yet takes the 30 margin after a resize.
    auto window = open(Edition::First, u"L", 0);
    EXPECT_TRUE(window->control(u"CmdPrint").enabled());
    EXPECT_EQ(automation::CInt(window->self().get(u"MousePointer")), 0);
    EXPECT_EQ(window->control(u"brwWebBrowser").width(), 28800);
    window->resize(20000, 12000);
    EXPECT_EQ(window->control(u"brwWebBrowser").width(), 20000 - 30);
    click(*window, u"CmdPrint");
    click(*window, u"JeweledButton1");
    EXPECT_EQ(sent(*window), (std::vector<Sent> { PrintQuietly, PreviewPrompt }));
}

}  // namespace
}  // namespace vm::browser
