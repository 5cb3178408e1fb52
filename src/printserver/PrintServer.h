#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "printserver/Destination.h"

namespace vm::printserver {

/// The first raw socket port; PAPPL gives printer N the port 9099 + N.
inline constexpr int FirstRawPort = 9100;
inline constexpr int DefaultIppPort = 8631;

struct ServerOptions {
    std::string listen;  // a host name or address to listen on; empty: every address
    int port = DefaultIppPort;  // of IPP and the web interface
    std::filesystem::path state;  // the server's state and spool
    std::filesystem::path archive;  // the job archive; empty: STATE/archive
    std::vector<PrinterEntry> printers;  // empty: "bills" to the archive
    int rawPort = FirstRawPort;  // of the first printer; the next ones follow
    std::string logLevel = "info";  // debug, info, warn, error
};

/// The server's state folder when none is named: $STATE_DIRECTORY (systemd), else
/// $XDG_STATE_HOME/vm003/server or ~/.local/state/vm003/server.
std::filesystem::path defaultStateFolder();

/// The archive of a state folder.
std::filesystem::path archiveFolderOf(const ServerOptions& options);

/// Runs the print server until SIGTERM or SIGINT: a PAPPL system with the printers of
/// `options` (the ones kept in the state folder from an earlier run come back with
/// their pending jobs). Tells on `out` where it listens; 0 when it stopped cleanly, 1 with
/// a message on `err` when it cannot start.
int runServer(const ServerOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::printserver
