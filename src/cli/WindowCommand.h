#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace vm::cli {

/// What a command that opens the component's windows needs besides its opening call.
struct WindowCommandOptions {
    /// The files the windows show, one window each, as given: paths or file:// URIs.
    std::vector<std::string> files;
    std::string png;  // where the window goes as a picture without a display (one file only)
    std::string pngSuffix;  // default picture name: FILE's stem + this
    std::string shownAs;  // how the message names what was rendered, e.g. "page 1 of"
    bool forceOffscreen = false;
};

/// Sets up the Qt desktop (offscreen when there is no display, or when asked) and runs
/// `open(path, offscreen)` for each file in turn, URIs turned into local paths; `open`
/// opens the file's window and throws AutomationError on failure. Then it either runs
/// the message loop until the last window closes, or renders each file's window to a
/// PNG and says so. A file whose window does not open is named on `err` as "Error N:
/// description" and the others still open; the exit code is then 1. A URI that names no
/// local file, or --png with several files, exits 2 before anything opens.
int runWindowCommand(int argc, char** argv, const WindowCommandOptions& options,
    const std::function<void(const std::string& path, bool offscreen)>& open, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
