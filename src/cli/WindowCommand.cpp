#include "cli/WindowCommand.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "cli/FileArguments.h"
#include "frontend/qt/DesktopSession.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/WindowCapture.h"
#include "platform/ui/Ui.h"

namespace vm::cli {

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
        const auto before = frontend::qt::formWindows();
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
        if (!frontend::qt::captureNewWindow(before, picture)) {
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
