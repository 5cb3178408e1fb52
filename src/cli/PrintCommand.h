#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/PaperCommand.h"

namespace CLI {
class App;
}

namespace vm::cli {

struct PrintOptions {
    std::string file;
    std::string printer;  // empty: the default printer
    std::string progId = "VM003.Class1";
    bool tear = false;
    bool cpi12 = false;
    bool cpi17 = false;
    int pageLength = 0;  // inches; 0 sends a page length of 0
    bool render = false;  // the printed page as PDF instead of the raw data
    int copies = 1;
    // The printer engine and paper of a rendered job: a laser printer cannot print the
    // sheet's outer millimetres, so the form is kept inside what it can.
    PaperCommandOptions paper { .fit = "printable" };
};

/// `vm003 print FILE`: prints the file directly, as PreviewReport does when asked to
/// print without a window: raw ESC/P through the spooler. With --render the printer
/// engine paints the forms (the --pages of them) and the PDF goes to the printer as one
/// job of application/pdf with its copies, so any printer CUPS drives prints the page as
/// the dot-matrix printer would. Returns 0 when the job was handed to the spooler; 1 with
/// the failure on `err`; 2 for options that do not fit.
int runPrint(const PrintOptions& options, std::ostream& out, std::ostream& err);

/// Adds `print` and its options to `app`; returns the command.
CLI::App* addPrintCommand(CLI::App& app, PrintOptions& options);

}  // namespace vm::cli
