#include "cli/ServerCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace vm::cli {

CLI::App* addServerCommand(CLI::App& app, ServerCommandOptions& options)
{
    CLI::App* command = app.add_subcommand("server",
        "Run the office print server: network printers (IPP Everywhere, raw socket 9100 and up, web interface) that "
        "print ESC/P and text jobs as the dot-matrix paper looks, keep each job's PDF in the archive and send it on");
    command->add_option("--listen", options.server.listen, "The host name or address to listen on (default: all)");
    command->add_option("--port", options.server.port, "The port of IPP and the web interface")
        ->capture_default_str()
        ->check(CLI::Range(1, 65535));
    command->add_option("--state", options.server.state,
        "The folder of the server's state and spooled jobs (default: $STATE_DIRECTORY, else "
        "~/.local/state/vm003/server)");
    command->add_option("--archive", options.server.archive, "The job archive folder (default: STATE/archive)");
    command->add_option("--printer", options.printers,
        "A printer, NAME=DEST, where DEST is archive (the default), cups:QUEUE, ipp://HOST/PATH or raw:URI "
        "(socket://HOST:PORT, usb://..., cups:QUEUE); repeat for more (default: bills=archive)");
    command
        ->add_option("--raw-port", options.server.rawPort,
            "The raw socket port of the first printer; the next ones take the ports after it")
        ->capture_default_str()
        ->check(CLI::Range(1, 65000));
    command->add_option("--log-level", options.server.logLevel, "debug, info, warn or error")
        ->capture_default_str()
        ->check(CLI::IsMember({ "debug", "info", "warn", "error" }));
    return command;
}

int runServerCommand(ServerCommandOptions& options, std::ostream& out, std::ostream& err)
{
    options.server.printers.clear();
    for (const auto& text : options.printers) {
        std::string problem;
        const auto entry = printserver::parsePrinterEntry(text, problem);
        if (!entry) {
            err << "Error: --printer " << text.substr(0, 80) << ": " << problem << '\n';
            return 2;
        }
        options.server.printers.push_back(*entry);
    }
    return printserver::runServer(options.server, out, err);
}

}  // namespace vm::cli
