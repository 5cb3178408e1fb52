/*
 * Builds and drives the HTML preview window. Creation designs the controls and wires the handlers;
 * Load navigates the embedded browser to the module's BrowserPath, and Activate applies the
 * orientation and print switch that present hands over. Landscape page setup runs at activation
 * and again before printing or previewing, except in the Intermediate edition once its landscape
 * keys have been typed. Printing either goes through the browser's dialog with the copy count, or
 * sends one dialog-free print per copy and turns Print off. Navigation events show and clear the
 * hourglass, and layout follows them.
 */
#include "browser/FrmBrowser.h"

#include <algorithm>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "browser/BrowserTexts.h"
#include "forms/Application.h"
#include "platform/ui/Calculator.h"
#include "platform/ui/Ui.h"
#include "state/ModuleState.h"

namespace vm::browser {

using namespace automation;
using settings::Edition;

namespace {

constexpr int16_t NormalPointer = 0;
constexpr int16_t Hourglass = 11;
constexpr int KeysDelayMs = 5;

}  // namespace

std::shared_ptr<FrmBrowser> FrmBrowser::create(Edition edition)
{
    // design runs first because wireHandlers looks up the designed controls by name.
    auto window = std::make_shared<FrmBrowser>(edition);
    window->design();
    window->wireHandlers();
    return window;
}

FrmBrowser::FrmBrowser(Edition edition)
    : Form(u"frmBrowser")
    , m_edition(edition)
{ }

std::shared_ptr<FrmBrowser> FrmBrowser::loaded()
{
    // An instance that is not loaded is passed over, so a closed window is replaced by a new one.
    for (const auto& entry : forms::Application::current().forms()) {
        if (auto window = std::dynamic_pointer_cast<FrmBrowser>(entry.form); window && window->isLoaded())
            return window;
    }
    return nullptr;
}

std::shared_ptr<FrmBrowser> FrmBrowser::present(Edition edition, std::u16string_view PL1, uint8_t RPrint)
{
    auto window = loaded();
    if (!window)
        window = create(edition);
    // Shown without activating: the first Activate must see this call's orientation
    // and print switch, which the window gets only after it is shown.
    window->load();
    window->self().setVisible(true);
    forms::Application::current().formShown(*window);
    // The First edition keeps its defaults: no orientation and a print switch of 1.
    if (window->hasPrintSwitch()) {
        window->m_orientation = PL1;
        window->m_printSwitch = RPrint;
    }
    // Activation runs activated(), which reads the values just set to start page setup or turn the
    // print buttons off.
    window->activate();
    return window;
}

controls::SpLebal* FrmBrowser::label3D(std::u16string_view name) const
{
    for (const auto& label : m_labels) {
        // Names match without regard to case, and the first match wins.
        if (equalsIgnoreCase(label->control().name(), name))
            return label.get();
    }
    return nullptr;
}

void FrmBrowser::wireHandlers()
{
    self().on(u"Load", [this](std::vector<Variant>&) { loadWindow(); });
    self().on(u"Activate", [this](std::vector<Variant>&) { activated(); });
    self().on(u"Resize", [this](std::vector<Variant>&) {
        // Except in the First edition, resizing does no layout while the hourglass shows;
        // documentComplete lays the window out once the page is in.
        if (m_edition == Edition::First || CInt(self().get(u"MousePointer")) != Hourglass)
            layout();
    });
    self().on(u"Unload", [](std::vector<Variant>&) { state::moduleState().WindowOpen = false; });

    control(u"Command1").onClick([this] { pageSetupStep(); });
    control(u"SpLebal1").onClick([this] { zoom(+1); });
    control(u"SpLebal2").onClick([this] { zoom(-1); });
    control(u"VScroll1").onChange([this] {
        // The scroll bar drives the copies box inversely: a value of 30 shows "70".
        control(u"Text3").setText(ascii(std::to_string(100 - control(u"VScroll1").value())));
    });
    control(u"CmdPrint").onClick([this] { print(); });
    control(u"JeweledButton1").onClick([this] {
        pageSetupBeforePrinting();
        // Page setup comes first, so the preview shows the chosen orientation.
        browser().execWB(BrowserCommand::PrintPreview, CommandOption::PromptUser, Variant(), nullptr);
    });
    control(u"lb1").onClick([this] {
        // A window whose printing the host forbade keeps its print button off.
        if (m_printSwitch != 0)
            control(u"CmdPrint").setEnabled(true);
    });
    control(u"Image1").onClick([] {
        if (const auto program = platform::ui::calculatorProgram())
            platform::ui::ui().startProgram(*program);
    });
    control(u"JeExit").onClick([this] { close(); });
}

void FrmBrowser::loadWindow()
{
    // The flag is cleared again by close() and by the Unload handler.
    state::moduleState().WindowOpen = true;
    m_path = state::moduleState().BrowserPath;
    // Only editions other than First get beforeNavigate and documentComplete.
    if (m_edition != Edition::First)
        browser().setEvents(this);
    browser().navigate(m_path);
    if (forms::Control* revision = find(u"LVer"))
        revision->setCaption(ascii(std::to_string(settings::revision(m_edition))));
}

void FrmBrowser::activated()
{
    if (!hasPrintSwitch())
        return;
    if (m_orientation == u"L")
        pageSetupStep();
    // A switch of 0 turns off the preview as well as Print.
    if (m_printSwitch == 0) {
        control(u"JeweledButton1").setEnabled(false);
        control(u"CmdPrint").setEnabled(false);
    }
}

void FrmBrowser::pageSetupStep()
{
    // Landscape is the only page setup this window asks for, and the First edition never asks.
    if (m_edition == Edition::First || m_orientation != u"L")
        return;
    try {
        if (m_edition == Edition::Intermediate) {
            // The keys go to the dialog the next execWB opens; the flag lets
            // pageSetupBeforePrinting skip a second dialog.
            browser().typeIntoNextDialog(texts::LandscapeKeys, KeysDelayMs);
            m_landscapeChosen = true;
        }
        browser().execWB(BrowserCommand::PageSetup, CommandOption::PromptUser, Variant(), nullptr);
    } catch (const std::exception&) {
        // The page setup is a courtesy; printing goes on with the browser's settings.
    }
}

void FrmBrowser::pageSetupBeforePrinting()
{
    // Other editions open page setup before every print or preview.
    if (m_edition == Edition::Intermediate && m_landscapeChosen)
        return;
    pageSetupStep();
}

void FrmBrowser::layout()
{
    // A window sized below the bar leaves the browser empty rather than failing.
    auto& view = control(u"brwWebBrowser");
    view.set(u"Top", 400.0);
    view.set(u"Left", 30.0);
    // Widths and heights are clamped at 0: a window 20 wide gives the browser width 0.
    view.set(u"Width", std::max(0.0, self().width() - 30));
    view.set(u"Height", std::max(0.0, self().height() - 1200));
    auto& frame = control(u"Frame1");
    // Keeps the frame 260 from the window's right edge.
    frame.set(u"Left", self().width() - frame.width() - 260);
}

void FrmBrowser::zoom(int32_t step)
{
    // The current level is read into ZoomLevel first; the step is then clamped to
    // MinimumZoom..MaximumZoom, so a step past either end leaves the level at that end.
    browser().execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, Variant(), &ZoomLevel);
    const int32_t level = CLng(ZoomLevel);
    ZoomLevel = std::clamp(level + step, MinimumZoom, MaximumZoom);
    browser().execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, ZoomLevel, nullptr);
}

void FrmBrowser::print()
{
    pageSetupBeforePrinting();
    auto& copies = control(u"Text3");
    // A copies box that reads as 0 is reset to one copy.
    if (Val(copies.text()) == 0)
        copies.setText(texts::OneCopy);
    const double count = Val(copies.text());
    if (m_printDialog) {
        // The copies box holds two digits at most.
        browser().execWB(BrowserCommand::Print, CommandOption::PromptUser, CInt(count), nullptr);
        return;
    }
    // One dialog-free print per copy; a fractional count such as 2.5 prints copies 1 and 2.
    for (double copy = 1; copy <= count; ++copy)
        browser().execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
    // Stays off until the lb1 label is clicked, and then only when printing is allowed.
    control(u"CmdPrint").setEnabled(false);
}

void FrmBrowser::close()
{
    state::moduleState().WindowOpen = false;
    // The Unload handler clears the flag too; setting it here already keeps it right before unload
    // runs.
    unload();
}

void FrmBrowser::beforeNavigate(std::u16string_view)
{
    auto& view = control(u"brwWebBrowser");
    // The browser is shrunk while the page loads; documentComplete restores its size through
    // layout.
    view.set(u"Width", 100.0);
    view.set(u"Height", 30.0);
    self().set(u"MousePointer", Hourglass);
}

void FrmBrowser::documentComplete(std::u16string_view)
{
    layout();
    self().set(u"MousePointer", NormalPointer);
}

}  // namespace vm::browser
