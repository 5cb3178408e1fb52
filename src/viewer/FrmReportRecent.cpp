// The print files loaded lately (the Recent button and its menu) and print files dropped
// on the window: both replace the report as Import does.
#include <filesystem>
#include <system_error>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Design.h"
#include "platform/fs/Paths.h"
#include "settings/RecentFiles.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;
using forms::captioned;
using forms::ControlKind;
using forms::place;

namespace {

constexpr std::u16string_view MenuName = u"MnuRecent";
constexpr std::u16string_view ItemName = u"MnuRecentFile";

// A menu caption shows "&" as a mnemonic mark: a path's own "&" is doubled.
std::u16string menuCaption(size_t position, std::u16string_view path)
{
    std::u16string caption = u"&" + ascii(std::to_string(position + 1)) + u"  ";
    for (char16_t c : path) {
        caption += c;
        if (c == u'&')
            caption += c;
    }
    return caption;
}

bool isFile(const std::u16string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::fs::toPath(path), error);
}

}  // namespace

void FrmReport::designRecentFiles()
{
    auto& button = captioned(place(add(ControlKind::CommandButton, u"CmdRecent"), 6200, 60, 1100, 375), texts::Recent);
    button.set(u"ToolTipText", std::u16string(texts::RecentToolTip));
    auto& menu = captioned(add(ControlKind::Menu, std::u16string(MenuName)), MenuName);
    menu.setVisible(false);
    for (size_t i = 0; i < settings::MaxRecentFiles; ++i) {
        auto& item = add(ControlKind::MenuItem, std::u16string(ItemName), static_cast<int>(i), &menu);
        item.setVisible(false);
    }
}

void FrmReport::wireRecentFiles()
{
    control(u"CmdRecent").onClick([this] { showRecentFiles(); });
    for (size_t i = 0; i < settings::MaxRecentFiles; ++i) {
        control(ItemName, static_cast<int>(i)).onClick([this, i] {
            replaceReport(control(ItemName, static_cast<int>(i)).tag());
        });
    }
    self().on(u"OLEDragDrop", [this](std::vector<Variant>& args) {
        if (!args.empty())
            filesDropped(args[0]);
    });
}

void FrmReport::rememberLoadedFile()
{
    // The list is a convenience: a settings file that cannot be written does not stop the
    // report from showing.
    try {
        std::error_code error;
        auto path = platform::fs::mapPath(m_filePath);
        if (const auto full = std::filesystem::absolute(path, error); !error)
            path = full;
        settings::rememberRecentFile(*m_settings, platform::fs::fromPath(path));
    } catch (const AutomationError&) { }
}

void FrmReport::showRecentFiles()
{
    std::vector<std::u16string> files;
    try {
        files = settings::readRecentFiles(*m_settings);
    } catch (const AutomationError&) {
        // An unreadable settings file lists nothing.
    }
    std::erase_if(files, [](const std::u16string& path) { return !isFile(path); });
    for (size_t i = 0; i < settings::MaxRecentFiles; ++i) {
        auto& item = control(ItemName, static_cast<int>(i));
        const bool shown = i < files.size();
        item.setCaption(shown ? menuCaption(i, files[i]) : u"");
        item.setTag(shown ? files[i] : u"");
        item.setVisible(shown);
    }
    if (files.empty())
        return;
    const auto& button = control(u"CmdRecent");
    popupMenu(control(MenuName), button.left(), button.top() + button.height());
}

void FrmReport::filesDropped(const Variant& files)
{
    if (m_request.features.Import == 0 || !files.isArray() || files.array().items.empty())
        return;
    replaceReport(CStr(files.array().items.front()));
}

}  // namespace vm::viewer
