#include "cli/WindowCommand.h"

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cli/ErrorLine.h"
#include "frontend/qt/DesktopSession.h"
#include "frontend/qt/FormWindow.h"

namespace vm::cli {

namespace {

// The window just opened, as a picture of the whole window.
bool renderFirstWindow(const std::string& path)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<frontend::qt::FormWindow*>(widget)) {
            window->resize(1280, 900);
            frontend::qt::processPendingEvents();
            return window->grab().toImage().save(QString::fromStdString(path), "PNG");
        }
    }
    return false;
}

}  // namespace

int runWindowCommand(int argc, char** argv, const WindowCommandOptions& options,
    const std::function<void(bool offscreen)>& open, std::ostream& out, std::ostream& err)
{
    const bool offscreen = options.forceOffscreen || !frontend::qt::displayAvailable();
    if (offscreen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    frontend::qt::prepareApplication();
    QApplication application(argc, argv);
    frontend::qt::installDesktop();
    try {
        open(offscreen);
    } catch (const automation::AutomationError& error) {
        err << errorLine(error) << '\n';
        return 1;
    }
    if (!offscreen)
        return frontend::qt::runUntilWindowsClose();

    const std::string picture
        = options.png.empty() ? std::filesystem::path(options.file).stem().string() + options.pngSuffix : options.png;
    if (!renderFirstWindow(picture)) {
        err << "No display, and the window could not be rendered to " << picture << '\n';
        return 1;
    }
    out << "No display found: " << options.shownAs << ' ' << options.file << " rendered to " << picture << '\n';
    return 0;
}

}  // namespace vm::cli
