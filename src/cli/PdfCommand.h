#pragma once

#include <iosfwd>
#include <string>

namespace vm::cli {

struct PdfOptions {
    std::string file;  // the printer data
    std::string output;  // default: the file with .pdf
    int pins = 24;
    std::string codePage = "PC437";
    std::string paper;  // a4, letter, legal, form, WxHin, WxHmm; default: the locale's
    bool landscape = false;
    std::string fit = "auto";
    double formLength = 11;  // inches, until the data sets one
};

/// `vm003 pdf FILE [-o OUT]`: the printed page of a file of printer data, one PDF page
/// per form, as the printer engine lays it out. 0 and "Wrote OUT (N pages)" on `out`;
/// 1 with "Error N: description" on `err` when the file cannot be converted (an earlier
/// OUT is left as it was); 2 for options that do not fit, naming them.
int runPdf(int argc, char** argv, const PdfOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
