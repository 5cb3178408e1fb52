#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace vm::cli {

struct PrintOptions {
    std::string file;
    std::string printer;  // empty: the default printer
    std::string progId = "VM003.Class1";
    bool tear = false;
    bool cpi12 = false;
    bool cpi17 = false;
    int pageLength = 0;  // inches; 0 sends a page length of 0
};

/// `vm003 print FILE`: prints the file directly, as PreviewReport does when asked to
/// print without a window: raw ESC/P through the spooler. Returns 0 when the job was
/// handed to the spooler; otherwise 1 with the failure on `err`.
int runPrint(const PrintOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
