#pragma once

namespace CLI {
class App;
}

#include <iosfwd>
#include <string>
#include <vector>

#include "state/ModuleState.h"

namespace vm::cli {

struct PreviewOptions {
    /// The print files, paths or file:// URIs; none: the person chooses one.
    std::vector<std::string> files;
    std::string progId = "VM003.Class1";
    state::PreviewFeatures features { 1, 1, 1, 1, 1, 1, 1 };
    /// Where page 1 goes as a picture when there is no display (one file only); empty:
    /// in the current folder, named after the print file.
    std::string png;
    bool forceOffscreen = false;
    /// The code page the files are shown and printed in (PC437, WINDOWS-1252, ...); empty:
    /// the system's.
    std::string codePage;
};

/// Makes `options.codePage` the code page of this process (and of the programs it starts);
/// false, with the reason told to `err`, when it is not one that can be used.
bool usePreviewCodePage(const PreviewOptions& options, std::ostream& err);

/// `vm003 preview [FILE...]`: opens a report window on each file and returns when the
/// last window closes; without a file, the open dialog asks for one first. Without a
/// display it says so and renders each file's page 1 to a PNG instead. Returns the exit
/// code; errors go to `err` as "Error N: description".
int runPreview(int argc, char** argv, const PreviewOptions& options, std::ostream& out, std::ostream& err);

/// Adds `preview` and its options to `app`; returns the command.
CLI::App* addPreviewCommand(CLI::App& app, PreviewOptions& options);

}  // namespace vm::cli
