#pragma once

namespace CLI {
class App;
}

#include <iosfwd>
#include <string>

namespace vm::cli {

struct BrowseOptions {
    std::string file;
    std::string progId = "VM003.Class1";
    /// "L" asks for landscape pages through the browser's page setup (with a display only).
    std::string orientation;
    /// Forbid printing: the page loses its context menu and the print buttons are off.
    bool noPrint = false;
    /// Where the window goes as a picture when there is no display; empty: beside the
    /// current folder, named after the HTML file.
    std::string png;
    bool forceOffscreen = false;
};

/// `vm003 browse FILE.html`: opens the HTML preview window on the file and returns when
/// the last window closes. Without a display it says so and renders the window to a PNG
/// instead. Returns the exit code; errors go to `err` as "Error N: description".
int runBrowse(int argc, char** argv, const BrowseOptions& options, std::ostream& out, std::ostream& err);

/// Adds `browse` and its options to `app`; returns the command.
CLI::App* addBrowseCommand(CLI::App& app, BrowseOptions& options);

}  // namespace vm::cli
