#pragma once

#include <iosfwd>
#include <string>

#include "state/ModuleState.h"

namespace vm::cli {

struct PreviewOptions {
    std::string file;
    std::string progId = "VM003.Class1";
    state::PreviewFeatures features { 1, 1, 1, 1, 1, 1, 1 };
    /// Where page 1 goes as a picture when there is no display; empty: beside the
    /// current folder, named after the print file.
    std::string png;
    bool forceOffscreen = false;
};

/// `vm003 preview FILE`: opens the report window on the file and returns when the last
/// window closes. Without a display it says so and renders page 1 to a PNG instead.
/// Returns the exit code; errors go to `err` as "Error N: description".
int runPreview(int argc, char** argv, const PreviewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
