#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace vm::cli {

/// What a command that opens the component's windows needs besides its opening call.
struct WindowCommandOptions {
    std::string file;  // the file the window shows
    std::string png;  // where the window goes as a picture without a display
    std::string pngSuffix;  // default picture name: FILE's stem + this
    std::string shownAs;  // how the message names what was rendered, e.g. "page 1 of"
    bool forceOffscreen = false;
};

/// Sets up the Qt desktop (offscreen when there is no display, or when asked), runs
/// `open(offscreen)` — which opens the windows and throws AutomationError on failure —
/// and then either runs the message loop until the last window closes, or renders the
/// first window to a PNG and says so. Returns the exit code; errors go to `err` as
/// "Error N: description".
int runWindowCommand(int argc, char** argv, const WindowCommandOptions& options,
    const std::function<void(bool offscreen)>& open, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
