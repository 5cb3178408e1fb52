#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace vm::cli {

struct HtmlOptions {
    std::string file;  // the print file
    std::string output;  // the HTML page to write
    std::string progId = "VM003.Class1";
};

/// `vm003 html FILE OUT`: converts a print file to an HTML page with the class's
/// expHTml, in the text colours stored for the viewer of that edition. Returns 0 and
/// says what it wrote on `out`; on failure 1, with "Error N: description" on `err`
/// (53: the print file is missing, 76: the page's folder is missing, 429: an unknown
/// ProgID, ...), and the page is left as it was.
int runHtml(const HtmlOptions& options, std::ostream& out, std::ostream& err);

/// Adds `html` and its options to `app`; returns the command.
CLI::App* addHtmlCommand(CLI::App& app, HtmlOptions& options);

}  // namespace vm::cli
