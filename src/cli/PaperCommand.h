#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace CLI {
class App;
}

namespace vm::cli {

/// What `vm003 pdf` and `vm003 png` write.
enum class PaperOutput { Pdf, Png };

struct PaperCommandOptions {
    PaperOutput kind = PaperOutput::Pdf;
    std::string file;  // the printer data
    std::string output;  // the PDF (default: the file with .pdf) or the PNGs' prefix (the file without extension)
    int dotsPerInch = 150;  // of the PNGs
    int pins = 24;
    std::string codePage = "PC437";
    std::string paper;  // a4, letter, legal, form, WxHin, WxHmm; default: the locale's
    bool landscape = false;
    std::string fit = "auto";
    double formLength = 11;  // inches, until the data sets one
    std::string pages;  // the forms to write: "1-3,5,8-"; empty: all
    std::string overlay;  // a PDF or PNG under every page
    int maxPages = 0;  // a job of more forms fails; 0: no limit
    std::string offset;  // "X,Y" in mm or in: the form moved on the paper
    std::string scale;  // percent
    std::string copySet;  // "gst" or captions separated by commas
    std::string copySetPlace = "top-right";
};

/// The printer and the paper the options choose; 0, or 2 with the option that does not
/// fit named on `err`.
int paperSettings(const PaperCommandOptions& options, escp::InterpreterOptions& printer, escp::PaperOptions& paper,
    std::ostream& err);

/// Writes the printed page of `input` to `output` and returns the number of pages.
using PaperWriter = std::function<int(const std::filesystem::path& input, const std::filesystem::path& output,
    const escp::InterpreterOptions& printer, const escp::PaperOptions& paper,
    const std::function<void(double)>& progress)>;

/// `vm003 pdf FILE [-o OUT]` and `vm003 png FILE [-o PREFIX] [--dpi N]`: the printed
/// page of a file of printer data, one PDF page or PNG per form, as the printer engine
/// lays it out, through `write`. 0 and "Wrote OUT (N pages)" on `out`; 1 with "Error N:
/// description" on `err` when the file cannot be converted (earlier output is left as it
/// was); 2 for options that do not fit, naming them. Progress on `err` for files over 4 MB.
int runPaper(const PaperCommandOptions& options, const PaperWriter& write, std::ostream& out, std::ostream& err);

/// `vm003 pdf`.
int runPdf(const PaperCommandOptions& options, std::ostream& out, std::ostream& err);

/// The `pdf` or `png` command and its options.
CLI::App* addPaperCommand(CLI::App& app, PaperOutput kind, PaperCommandOptions& options);

/// Whether a command takes --overlay (it writes PDF pages).
enum class Overlay { Taken, NotTaken };

/// Adds the options of the printer and the paper (--pins, --codepage, --paper,
/// --landscape, --fit, --pages, --form-length, --offset, --scale, --copy-set,
/// --copy-set-place, and --overlay where taken) to a command that prints the page as on
/// paper (`pdf`, `png`, `watch`).
void addPaperOptions(CLI::App* command, PaperCommandOptions& options, Overlay overlay);

/// Adds --offset, --scale, --copy-set and --copy-set-place alone (`print`, which names its
/// other options itself).
void addAlignmentOptions(CLI::App* command, PaperCommandOptions& options);

}  // namespace vm::cli
