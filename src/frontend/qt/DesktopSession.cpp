#include "frontend/qt/DesktopSession.h"

#include <QApplication>
#include <cstdlib>

#include "frontend/qt/QtPagePrinter.h"
#include "viewer/PagePrinter.h"

namespace vm::frontend::qt {

namespace {

// A host that loads the component may have no QApplication of its own.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vm003";
    static char* argv[] = { name, nullptr };
    prepareApplication();
    new QApplication(argc, argv);  // lives as long as the process
}

}  // namespace

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool displayAvailable()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void installOffscreenPrinting()
{
    viewer::setPagePrinterFactory([](std::u16string_view printer, std::u16string_view document) {
        if (!QCoreApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            ensureApplication();
        }
        installQtPagePrinter();
        return viewer::openPagePrinter(printer, document);
    });
}

void startDesktopIfDisplay()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!displayAvailable()) {
        installOffscreenPrinting();
        return;
    }
    ensureApplication();
    installDesktop();
}

}  // namespace vm::frontend::qt
