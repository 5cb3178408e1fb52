#include "cli/HostCommand.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <iostream>
#include <string>
#include <unistd.h>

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
    // Standard input is read as it comes, not through std::cin: requests that arrive
    // together would wait in its buffer, where the notifier never sees them. A request that
    // opens a dialog runs the event loop; requests read meanwhile wait their turn.
    QSocketNotifier input(0, QSocketNotifier::Read);
    std::string pending;
    bool handling = false;
    bool ended = false;
    const auto handlePending = [&] {
        handling = true;
        for (size_t end; (end = pending.find('\n')) != std::string::npos || (ended && !pending.empty());) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end == std::string::npos ? end : end + 1);
            if (!isBlank(line))
                std::cout << session.handleLine(line) << '\n' << std::flush;
        }
        handling = false;
        if (ended)
            QCoreApplication::quit();
    };
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[65536];
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            return;
        if (got <= 0) {
            input.setEnabled(false);
            ended = true;
        } else {
            pending.append(buffer, static_cast<size_t>(got));
        }
        if (!handling)
            handlePending();
    });
    return QApplication::exec();
}

}  // namespace vm::cli
