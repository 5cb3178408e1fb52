#include "cli/BrowseCommand.h"

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/qt/BrowserView.h"
#include "platform/qt/DesktopSession.h"
#include "platform/qt/FormWindow.h"
#include "server/ObjectFactory.h"
#include "settings/Edition.h"

namespace vm::cli {

using namespace automation;

namespace {

std::string pictureName(const BrowseOptions& options)
{
    if (!options.png.empty())
        return options.png;
    return std::filesystem::path(options.file).stem().string() + "-browser.png";
}

bool renderFirstWindow(const std::string& path)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<platform::qt::FormWindow*>(widget)) {
            window->resize(1280, 900);
            platform::qt::processPendingEvents();
            return window->grab().toImage().save(QString::fromStdString(path), "PNG");
        }
    }
    return false;
}

} // namespace

int runBrowse(int argc, char** argv, const BrowseOptions& options, std::ostream& out, std::ostream& err)
{
    const bool offscreen = options.forceOffscreen || !platform::qt::displayAvailable();
    if (offscreen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    platform::qt::installDesktop();
    platform::qt::installBrowserView();
    try {
        auto object = server::createObject(fromUtf8(options.progId));
        // The browser resolves the page's links and pictures from its full path.
        std::vector<Variant> args { fromUtf8(std::filesystem::absolute(options.file).string()) };
        if (!equalsIgnoreCase(fromUtf8(options.progId), settings::progId(settings::Edition::First))) {
            // Offscreen nobody could answer the page-setup dialog that landscape opens.
            args.emplace_back(offscreen ? std::u16string() : fromUtf8(options.orientation));
            args.emplace_back(uint8_t { options.noPrint ? uint8_t { 0 } : uint8_t { 1 } });
        }
        object->invoke(u"PreviewReportWindows", InvokeKind::Method, args);
    } catch (const AutomationError& error) {
        err << "Error " << error.number() << ": " << toUtf8(error.description()) << '\n';
        return 1;
    }
    if (!offscreen)
        return platform::qt::runUntilWindowsClose();

    const std::string picture = pictureName(options);
    if (!renderFirstWindow(picture)) {
        err << "No display, and the window could not be rendered to " << picture << '\n';
        return 1;
    }
    out << "No display found: the preview of " << options.file << " rendered to " << picture << '\n';
    return 0;
}

} // namespace vm::cli
