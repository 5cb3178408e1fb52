#include "frontend/qt/DesktopSession.h"

#include <QApplication>
#include <cstdlib>

#include "frontend/qt/QtPagePrinter.h"
#include "platform/fs/Environment.h"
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

// The browser engine's defaults are a desktop browser's, made for many sites at once:
// the preview shows one local page. Its view is drawn in software, which spares the
// process the OpenGL driver and the compiler it loads where there is no GPU (some 60 MB),
// and one renderer process serves every page. Settings the user makes come first: a set
// QT_QUICK_BACKEND is left alone, and their engine flags follow these and so win.
void limitBrowserEngine()
{
    if (!platform::fs::environment::quickBackendChosen())
        qputenv("QT_QUICK_BACKEND", "software");
    QByteArray flags = "--disable-gpu --renderer-process-limit=1";
    if (const auto own = platform::fs::environment::browserEngineFlags())
        flags += ' ' + QByteArray::fromStdString(*own);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    limitBrowserEngine();
}

bool displayAvailable()
{
    return platform::fs::environment::hasDisplay();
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
