#include "cli/HostCommand.h"

#include <QApplication>
#include <QSocketNotifier>
#include <iostream>
#include <string>

#include "cli/HostSession.h"
#include "frontend/qt/DesktopSession.h"

namespace vm::cli {

namespace {

bool isBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

int runHost(bool headless, int argc, char** argv)
{
    HostSession session;
    if (headless || !frontend::qt::displayAvailable()) {
        frontend::qt::installOffscreenPrinting();
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!isBlank(line))
                std::cout << session.handleLine(line) << '\n' << std::flush;
        }
        return 0;
    }
    frontend::qt::prepareApplication();
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    frontend::qt::installDesktop();
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        if (!isBlank(line))
            std::cout << session.handleLine(line) << '\n' << std::flush;
    });
    return QApplication::exec();
}

}  // namespace vm::cli
