#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "printserver/PrintServer.h"

namespace CLI {
class App;
}

namespace vm::cli {

struct ServerCommandOptions {
    printserver::ServerOptions server;
    std::vector<std::string> printers;  // NAME=DEST as given
};

/// `vm003 server [--listen ADDR] [--port P] [--state DIR] [--archive DIR] [--printer NAME=DEST ...]`.
CLI::App* addServerCommand(CLI::App& app, ServerCommandOptions& options);

/// Runs the print server until SIGTERM; 2 for a --printer that does not fit, naming it.
int runServerCommand(ServerCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
