#include "cli/WindowCommand.h"

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "cli/FileArguments.h"
#include "frontend/qt/DesktopSession.h"
#include "frontend/qt/FormWindow.h"
#include "platform/ui/Ui.h"

namespace vm::cli {

namespace {

std::set<QWidget*> formWindows()
{
    std::set<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<frontend::qt::FormWindow*>(widget))
            windows.insert(widget);
    }
    return windows;
}

// The window opened since `before` was taken, as a picture of the whole window; it is
// closed afterwards, so that the next file's window is the only new one.
bool renderNewWindow(const std::set<QWidget*>& before, const std::string& path)
{
    frontend::qt::processPendingEvents();
    for (QWidget* widget : formWindows()) {
        if (before.contains(widget))
            continue;
        auto* window = static_cast<frontend::qt::FormWindow*>(widget);
        window->resize(1280, 900);
        frontend::qt::processPendingEvents();
        const bool saved = window->grab().toImage().save(QString::fromStdString(path), "PNG");
        window->form().unload();
        frontend::qt::processPendingEvents();
        return saved;
    }
    return false;
}

}  // namespace

int runWindowCommand(int argc, char** argv, const WindowCommandOptions& options,
    const std::function<void(const std::string& path, bool offscreen)>& open, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> paths;
    for (const auto& file : options.files) {
        const auto path = localPathOfArgument(file);
        if (!path) {
            err << "Error: " << file << " is not a local file\n";
            return 2;
        }
        paths.push_back(*path);
    }
    if (!options.png.empty() && paths.size() > 1) {
        err << "Error: --png names the picture of one file; without it each file's picture is named after the file\n";
        return 2;
    }

    const bool offscreen = options.forceOffscreen || !frontend::qt::displayAvailable();
    if (offscreen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    frontend::qt::prepareApplication();
    QApplication application(argc, argv);
    frontend::qt::installDesktop();
    bool failed = false;
    for (const auto& path : paths) {
        const auto before = formWindows();
        try {
            open(path, offscreen);
        } catch (const automation::AutomationError& error) {
            err << automation::errorLine(error) << '\n';
            // Started from the desktop, nobody reads standard error: the file's problem is
            // shown where the window would have opened.
            if (!offscreen)
                platform::ui::ui().messageBox(
                    automation::fromUtf8(automation::errorLine(error)), platform::ui::msgbox::Critical, u"vm003");
            failed = true;
            continue;
        }
        if (!offscreen)
            continue;
        const std::string picture
            = options.png.empty() ? std::filesystem::path(path).stem().string() + options.pngSuffix : options.png;
        if (!renderNewWindow(before, picture)) {
            err << "No display, and the window could not be rendered to " << picture << '\n';
            failed = true;
            continue;
        }
        out << "No display found: " << options.shownAs << ' ' << path << " rendered to " << picture << '\n';
    }
    const int code = offscreen ? 0 : frontend::qt::runUntilWindowsClose();
    return failed ? 1 : code;
}

}  // namespace vm::cli
