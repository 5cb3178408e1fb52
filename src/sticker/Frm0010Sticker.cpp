/*
 * Creates, finds and wires the sticker window, and hands its print file to the one report window
 * kept per thread. create() builds the controls through design() before wireHandlers() attaches
 * handlers to them, and present() reuses a loaded window before it makes a new one. Handlers that
 * touch files or the store run inside a wrapper that turns AutomationError and standard exceptions
 * into a message box. The report window is held by a thread-local weak pointer, so closing it
 * releases it and the next show builds a new one.
 */
#include "sticker/Frm0010Sticker.h"

#include <exception>
#include <functional>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "forms/ControlObject.h"
#include "platform/ui/Ui.h"
#include "state/ModuleState.h"
#include "sticker/StickerTexts.h"
#include "util/WindowPlacement.h"

namespace vm::sticker {

using namespace automation;

namespace {

// Beside the frames, the window's border takes this much of its width.
constexpr double BorderTwips = 150;

// The one report window of the thread that sticker files are shown in.
std::weak_ptr<viewer::FrmReport>& stickerReport()
{
    // Weak, so this holder never keeps a closed report window alive on its own.
    thread_local std::weak_ptr<viewer::FrmReport> window;
    return window;
}

}  // namespace

std::shared_ptr<Frm0010Sticker> Frm0010Sticker::create(settings::Edition edition)
{
    auto window = std::make_shared<Frm0010Sticker>(edition);
    // Must run before wireHandlers, which looks controls up by name and index.
    window->design();
    window->wireHandlers();
    return window;
}

Frm0010Sticker::Frm0010Sticker(settings::Edition edition)
    : Form(u"Frm0010Sticker")
    , m_edition(edition)
    , m_profiles(edition)
{ }

std::shared_ptr<Frm0010Sticker> Frm0010Sticker::loaded()
{
    // Only a loaded Frm0010Sticker counts, so an unloaded one still in the list is skipped.
    for (const auto& entry : forms::Application::current().forms()) {
        if (auto window = std::dynamic_pointer_cast<Frm0010Sticker>(entry.form); window && window->isLoaded())
            return window;
    }
    return nullptr;
}

std::shared_ptr<Frm0010Sticker> Frm0010Sticker::present(settings::Edition edition)
{
    auto window = loaded();
    if (!window)
        window = create(edition);
    window->show();
    return window;
}

std::shared_ptr<viewer::FrmReport> Frm0010Sticker::reportWindow()
{
    auto window = stickerReport().lock();
    // An expired pointer and a window that exists but is unloaded both give null.
    return window && window->isLoaded() ? window : nullptr;
}

void Frm0010Sticker::wireHandlers()
{
    // Whatever a handler meets is told to the user; nothing reaches the caller of an event.
    auto guarded = [this](std::function<void()> body) {
        return [this, body = std::move(body)] {
            try {
                body();
            } catch (const AutomationError& error) {
                tell(texts::fileFailure(error.description()));
            } catch (const std::exception& error) {
                tell(texts::fileFailure(fromUtf8(error.what())));
            }
        };
    };
    self().on(u"Load", [this](std::vector<Variant>&) { loadWindow(); });
    // Profile options and field-count options share the indexes 1 to 5; only choosing a profile
    // reads the store, so only it is guarded.
    for (int i = 1; i <= 5; ++i) {
        control(u"OPss", i).onClick(guarded([this, i] { profileChosen(i); }));
        control(u"OPF", i).onClick([this, i] { fieldCountChosen(i); });
    }
    for (int i = 0; i <= 1; ++i)
        control(u"Op", i).onClick([this, i] { PrintStyleValue = ascii(std::to_string(i)); });
    control(u"TxNos").onChange(guarded([this] { stickersWanted(); }));
    control(u"JeweledButton1").onClick([this] { toggleSettings(); });
    control(u"CmdSave").onClick(guarded([this] { saveProfile(); }));
    control(u"JBshow").onClick(guarded([this] { showStickers(); }));
    control(u"CmdExit").onClick([this] { unload(); });
}

void Frm0010Sticker::loadWindow()
{
    forms::ControlObject window(self());
    util::cent_scr(window, platform::ui::ui().screenSize());
    control(u"OPss", 1).setValue(1);
    // ProfileNo is set to match OPss(1), so a save before any profile is chosen goes to profile 1.
    ProfileNo = u"1";
    PrintStyleValue = u"1";
    fitWidth();
}

void Frm0010Sticker::fitWidth()
{
    const auto& panel = control(u"Frame1");
    // Example: Frame4 is 4335 wide, so with the panel hidden the window is 4485; with it shown,
    // Frame1's 3375 brings it to 7860.
    double width = control(u"Frame4").width() + BorderTwips;
    if (panel.visible())
        width += panel.width();
    self().set(u"Width", width);
}

void Frm0010Sticker::toggleSettings()
{
    auto& panel = control(u"Frame1");
    panel.setVisible(!panel.visible());
    fitWidth();
}

void Frm0010Sticker::fieldCountChosen(int i)
{
    for (int k = 1; k <= 5; ++k)
        control(u"OPF", k).setFontBold(false);
    control(u"OPF", i).setFontBold(true);
    // The option index is the field count, so OPF(3) gives three lines per sticker.
    FieldCount = static_cast<uint8_t>(i);
}

void Frm0010Sticker::tell(std::u16string_view message) const
{
    platform::ui::ui().messageBox(
        message, platform::ui::msgbox::OkOnly | platform::ui::msgbox::Exclamation, settings::projectName(m_edition));
}

std::shared_ptr<viewer::FrmReport> Frm0010Sticker::showReportWindow(const std::u16string& printFile)
{
    auto window = stickerReport().lock();
    // A new report window is made only when none is loaded; otherwise the loaded one is shown
    // again as it is.
    if (!window || !window->isLoaded()) {
        window = viewer::FrmReport::create(m_edition, viewer::requestWithHostOptions(printFile));
        stickerReport() = window;
    }
    auto& state = state::moduleState();
    // show may change WindowOpen; if it throws, the flag is put back so the module state does not
    // report a window that failed to open.
    const bool wasOpen = state.WindowOpen;
    try {
        window->show();
    } catch (...) {
        state.WindowOpen = wasOpen;
        throw;
    }
    return window;
}

}  // namespace vm::sticker
