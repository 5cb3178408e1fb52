#include "cli/HostCommand.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "frontend/qt/DesktopSession.h"
#include "host/HostSession.h"
#include "host/RequestLines.h"

namespace vm::cli {

CLI::App* addHostCommand(CLI::App& app, HostOptions& options)
{
    auto* host = app.add_subcommand("host",
        "Serve the host protocol: one JSON request a line on standard input, one JSON response a line on "
        "standard output, until the end of the input");
    host->add_flag("--headless", options.headless,
        "Keep windows as models (dialogs answered from a queue, virtual clock); also the case without a display");
    return host;
}

namespace {

bool isBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// Answers every complete line that has come.
void answer(host::RequestLines& lines, host::HostSession& session)
{
    while (auto line = lines.next()) {
        if (line->tooLong)
            std::cout << host::HostSession::tooLongResponse() << '\n' << std::flush;
        else if (!isBlank(line->text))
            std::cout << session.handleLine(line->text) << '\n' << std::flush;
    }
}

// Reads what standard input has (at most a buffer's worth) into `lines`; false at its end.
bool readInput(host::RequestLines& lines)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            lines.end();
            return false;
        }
        lines.add(std::string_view(buffer, static_cast<size_t>(got)));
        return true;
    }
}

}  // namespace

int runHost(bool headless, int argc, char** argv)
{
    host::HostSession session;
    host::RequestLines lines;
    if (headless || !frontend::qt::displayAvailable()) {
        frontend::qt::installOffscreenPrinting();
        bool more = true;
        while (more) {
            more = readInput(lines);
            answer(lines, session);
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
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    bool handling = false;
    bool ended = false;
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        if (!readInput(lines)) {
            input.setEnabled(false);
            ended = true;
        }
        if (handling)
            return;
        handling = true;
        answer(lines, session);
        handling = false;
        if (ended)
            QCoreApplication::quit();
    });
    return QApplication::exec();
}

}  // namespace vm::cli
