// The vm003 command. Converting printer data to PDF needs no toolkit, so `vm003 pdf` runs
// here, in a small program that starts in a millisecond (batch conversions and print
// filters run it thousands of times); every other command is vm003-qt's, started in
// this process's place with the same arguments.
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

int convertToPdf(int argc, char** argv)
{
    CLI::App app { "vm003: report preview and printing component for character-mode print files" };
    app.require_subcommand(1);
    vm::cli::PaperCommandOptions options;
    vm::cli::addPaperCommand(app, vm::cli::PaperOutput::Pdf, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    if (const auto problem = vm::platform::fs::systemCodePageProblem()) {
        std::cerr << "Error: " << *problem << '\n';
        return 2;
    }
    return vm::cli::runPdf(options, std::cout, std::cerr);
}

// The print server and its archive need no toolkit either: a service that starts fast
// and keeps no display libraries in memory.
int printServer(int argc, char** argv)
{
    CLI::App app { "vm003: report preview and printing component for character-mode print files" };
    app.require_subcommand(1);
    vm::cli::ServerCommandOptions server;
    vm::cli::ArchiveCommandOptions archive;
    CLI::App* serverCommand = vm::cli::addServerCommand(app, server);
    CLI::App* archiveCommand = vm::cli::addArchiveCommand(app, archive);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    if (serverCommand->parsed())
        return vm::cli::runServerCommand(server, std::cout, std::cerr);
    return vm::cli::runArchiveCommand(*archiveCommand, archive, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "pdf")
        return convertToPdf(argc, argv);
    if (argc > 1 && (std::string_view(argv[1]) == "server" || std::string_view(argv[1]) == "archive"))
        return printServer(argc, argv);
    const std::filesystem::path program = toolkitProgram();
    ::execv(program.c_str(), argv);
    std::cerr << "Error: cannot start " << program.string() << ": " << std::strerror(errno) << '\n';
    return 1;
}
