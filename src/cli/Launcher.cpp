// The vm003 command. Converting printer data to PDF, watching a capture folder and serving
// the office's printers need no toolkit, so `vm003 pdf`, `watch`, `server` and `archive`
// run here, in a small program that starts in a millisecond (batch conversions and print
// filters run it thousands of times, services keep no display libraries in memory); every
// other command is vm003-qt's, started in this process's place with the same arguments.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <unistd.h>

#include "cli/ArchiveCommand.h"
#include "cli/PaperCommand.h"
#include "cli/ServerCommand.h"
#include "cli/WatchCommand.h"
#include "platform/fs/CodePage.h"

namespace {

// vm003-qt beside this program (the build tree), else where it is installed.
std::filesystem::path toolkitProgram()
{
    std::error_code unknown;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
    const std::filesystem::path here = self.parent_path();
    for (const auto& candidate : { here / "vm003-qt", here / VM003_QT_FROM_BIN })
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return here / VM003_QT_FROM_BIN;
}

int runWithoutToolkit(int argc, char** argv)
{
    CLI::App app { "vm003: report preview and printing component for character-mode print files" };
    app.require_subcommand(1);
    vm::cli::PaperCommandOptions paper;
    CLI::App* pdf = vm::cli::addPaperCommand(app, vm::cli::PaperOutput::Pdf, paper);
    vm::cli::WatchOptions watch;
    vm::cli::addWatchCommand(app, watch);
    vm::cli::ServerCommandOptions server;
    CLI::App* serverCommand = vm::cli::addServerCommand(app, server);
    vm::cli::ArchiveCommandOptions archive;
    CLI::App* archiveCommand = vm::cli::addArchiveCommand(app, archive);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    if (*serverCommand)
        return vm::cli::runServerCommand(server, std::cout, std::cerr);
    if (*archiveCommand)
        return vm::cli::runArchiveCommand(*archiveCommand, archive, std::cout, std::cerr);
    if (const auto problem = vm::platform::fs::systemCodePageProblem()) {
        std::cerr << "Error: " << *problem << '\n';
        return 2;
    }
    if (*pdf)
        return vm::cli::runPdf(paper, std::cout, std::cerr);
    return vm::cli::runWatch(watch, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "pdf" || command == "watch" || command == "server" || command == "archive")
        return runWithoutToolkit(argc, argv);
    const std::filesystem::path program = toolkitProgram();
    ::execv(program.c_str(), argv);
    std::cerr << "Error: cannot start " << program.string() << ": " << std::strerror(errno) << '\n';
    return 1;
}
