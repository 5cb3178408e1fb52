#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace vm::cli {

struct ArchiveCommandOptions {
    std::string archive;  // the folder; empty: the server's default
    std::string text;  // of `search`
    std::string printer;  // `search`: only this server printer's jobs; `reprint`: the CUPS queue
    std::string from;  // `search`: YYYY-MM-DD, received on or after
    std::string until;  // `search`: YYYY-MM-DD, received on or before
    int64_t id = 0;  // of `reprint`
};

/// Which subcommand of `archive` was given.
enum class ArchiveAction { Search, Reprint };

/// `vm003 archive search TEXT [--printer NAME] [--from DATE] [--until DATE]` and
/// `vm003 archive reprint ID [--printer QUEUE]`, both with `--archive DIR`.
CLI::App* addArchiveCommand(CLI::App& app, ArchiveCommandOptions& options);

/// `search`: a line per job, newest first: "ID<TAB>DATE TIME<TAB>PRINTER<TAB>job N<TAB>TITLE<TAB>PDF"; 0 with
/// matches, 1 with none. `reprint`: the job's PDF to a CUPS queue (default: the default
/// destination); 0, or 1 with "Error: ..." when it is not there or refused.
int runArchiveCommand(
    const CLI::App& command, const ArchiveCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
