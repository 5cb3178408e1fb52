#include "platform/qt/DesktopSession.h"

#include <QApplication>
#include <cstdlib>

namespace vm::platform::qt {

bool displayAvailable()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void startDesktopIfDisplay()
{
    static bool started = false;
    if (started || !displayAvailable())
        return;
    started = true;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vm003";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives as long as the host process
    }
    installDesktop();
}

}  // namespace vm::platform::qt
