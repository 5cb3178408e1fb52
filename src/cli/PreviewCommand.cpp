#include "cli/PreviewCommand.h"

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/qt/DesktopSession.h"
#include "platform/qt/FormWindow.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

using namespace automation;

namespace {

std::string pictureName(const PreviewOptions& options)
{
    if (!options.png.empty())
        return options.png;
    return std::filesystem::path(options.file).stem().string() + "-page1.png";
}

// Page 1 of the window just opened, as a picture of the whole window.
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

}  // namespace

int runPreview(int argc, char** argv, const PreviewOptions& options, std::ostream& out, std::ostream& err)
{
    const bool offscreen = options.forceOffscreen || !platform::qt::displayAvailable();
    if (offscreen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    platform::qt::installDesktop();
    try {
        auto object = server::createObject(fromUtf8(options.progId));
        const auto& f = options.features;
        std::vector<Variant> args {fromUtf8(options.file), f.Cont, f.Edit, f.Search, f.Import, f.Export, f.Color, f.Print};
        object->invoke(u"PreviewReport", InvokeKind::Method, args);
    } catch (const AutomationError& error) {
        err << "Error " << error.number() << ": " << toUtf8(error.description()) << '\n';
        return 1;
    }
    if (!offscreen)
        return platform::qt::runUntilWindowsClose();

    const std::string picture = pictureName(options);
    if (!renderFirstWindow(picture)) {
        err << "No display, and page 1 could not be rendered to " << picture << '\n';
        return 1;
    }
    out << "No display found: page 1 of " << options.file << " rendered to " << picture << '\n';
    return 0;
}

}  // namespace vm::cli
