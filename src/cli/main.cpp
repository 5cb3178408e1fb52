#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ArchiveCommand.h"
#include "cli/BrowseCommand.h"
#include "cli/CallCommand.h"
#include "cli/HostCommand.h"
#include "cli/HtmlCommand.h"
#include "cli/PaperCommand.h"
#include "cli/PngCommand.h"
#include "cli/PreviewCommand.h"
#include "cli/PrintCommand.h"
#include "cli/ReportCommand.h"
#include "cli/ServerCommand.h"
#include "cli/WatchCommand.h"
#include "platform/fs/CodePage.h"

namespace {

// The options of every command; only the command given uses its own.
struct AllOptions {
    vm::cli::HostOptions host;
    vm::cli::CallOptions call;
    vm::cli::PreviewOptions preview;
    vm::cli::BrowseOptions browse;
    vm::cli::PrintOptions print;
    vm::cli::ReportOptions report;
    vm::cli::HtmlOptions html;
    vm::cli::PaperCommandOptions pdf;
    vm::cli::PaperCommandOptions png;
    vm::cli::WatchOptions watch;
    vm::cli::ServerCommandOptions server;
    vm::cli::ArchiveCommandOptions archive;
};

struct Command {
    CLI::App* parsed;
    std::function<int()> run;
};

// Arguments that do not fit exit 2, as the README says; help and --version exit 0.
bool knownCommand(CLI::App& app, int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return true;
    std::string names;
    for (const auto* command : app.get_subcommands({})) {
        if (command->get_name() == argv[1])
            return true;
        names += (names.empty() ? "" : ", ") + command->get_name();
    }
    std::cerr << "Error: unknown command \"" << argv[1] << "\"; the commands are " << names << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace vm::cli;
    CLI::App app { "vm003: report preview and printing component for character-mode print files" };
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("vm003 ") + VM003_VERSION);

    AllOptions o;
    auto& out = std::cout;
    auto& err = std::cerr;
    // In the order --help and the unknown-command message list them.
    CLI::App* host = addHostCommand(app, o.host);
    CLI::App* call = addCallCommand(app, o.call);
    CLI::App* preview = addPreviewCommand(app, o.preview);
    const std::vector<Command> commands {
        { host, [&] { return runHost(o.host.headless, argc, argv); } },
        { call, [&] { return runCallCommand(o.call, out, err); } },
        { preview, [&] { return runPreview(argc, argv, o.preview, out, err); } },
        { addBrowseCommand(app, o.browse), [&] { return runBrowse(argc, argv, o.browse, out, err); } },
        { addPrintCommand(app, o.print), [&] { return runPrint(o.print, out, err); } },
        { addReportCommand(app, o.report), [&] { return runReport(argc, argv, o.report, out, err); } },
        { addHtmlCommand(app, o.html), [&] { return runHtml(o.html, out, err); } },
        { addPaperCommand(app, PaperOutput::Pdf, o.pdf), [&] { return runPdf(o.pdf, out, err); } },
        { addPaperCommand(app, PaperOutput::Png, o.png), [&] { return runPng(argc, argv, o.png, out, err); } },
        { addWatchCommand(app, o.watch), [&] { return runWatch(o.watch, err); } },
        { addServerCommand(app, o.server), [&] { return runServerCommand(o.server, out, err); } },
        { addArchiveCommand(app, o.archive),
            [&] { return runArchiveCommand(*app.get_subcommand("archive"), o.archive, out, err); } },
    };
    if (!knownCommand(app, argc, argv))
        return 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    // A code page that cannot be used would fail every file: say so before any work. The
    // host instead answers each call that needs it with the error.
    if (*preview && !usePreviewCodePage(o.preview, err))
        return 2;
    if (!*host) {
        if (const auto problem = vm::platform::fs::systemCodePageProblem()) {
            err << "Error: " << *problem << '\n';
            return 2;
        }
    }
    for (const Command& command : commands) {
        if (*command.parsed)
            return command.run();
    }
    return 2;
}
