#include "cli/BrowseCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>
#include <vector>

#include "automation/Text.h"
#include "cli/WindowCommand.h"
#include "server/ObjectFactory.h"
#include "settings/Edition.h"

namespace vm::cli {

CLI::App* addBrowseCommand(CLI::App& app, BrowseOptions& options)
{
    auto* browse = app.add_subcommand("browse",
        "Open the HTML preview window on an HTML file; returns when the window closes. Without a display, "
        "render the window to a PNG instead");
    browse->add_option("file", options.file, "The HTML file: a path or a file:// URI")->required();
    browse->add_option("--progid", options.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    browse->add_option("--orientation", options.orientation, "L for landscape pages (page setup on activation)");
    browse->add_flag("--no-print", options.noPrint,
        "Forbid printing (appends the no-context-menu text to the file, as the host's print switch 0 does)");
    browse->add_option(
        "--png", options.png, "Where the window goes when there is no display (default: FILE-browser.png)");
    browse->add_flag("--offscreen", options.forceOffscreen, "Render to the PNG even when a display is there");
    return browse;
}

using namespace automation;

int runBrowse(int argc, char** argv, const BrowseOptions& options, std::ostream& out, std::ostream& err)
{
    const WindowCommandOptions window { { options.file }, options.png, "-browser.png", "the preview of",
        options.forceOffscreen };
    return runWindowCommand(
        argc, argv, window,
        [&](const std::string& file, bool offscreen) {
            auto object = server::createObject(fromUtf8(options.progId));
            // The browser resolves the page's links and pictures from its full path.
            std::vector<Variant> args { fromUtf8(std::filesystem::absolute(file).string()) };
            if (!equalsIgnoreCase(fromUtf8(options.progId), settings::progId(settings::Edition::First))) {
                // Offscreen nobody could answer the page-setup dialog that landscape opens.
                args.emplace_back(offscreen ? std::u16string() : fromUtf8(options.orientation));
                args.emplace_back(uint8_t { options.noPrint ? uint8_t { 0 } : uint8_t { 1 } });
            }
            object->invoke(u"PreviewReportWindows", InvokeKind::Method, args);
        },
        out, err);
}

}  // namespace vm::cli
