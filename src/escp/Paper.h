#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "escp/PageDescription.h"

// The paper the forms are printed on, in 1/360 inch like the forms themselves.
namespace vm::escp {

struct PaperSize {
    double width = 0;
    double height = 0;
    bool operator==(const PaperSize&) const = default;
};

/// Where a form goes on the paper.
struct Placement {
    double x = 0;
    double y = 0;  // from the top of the sheet
    double scale = 1;
};

struct PaperOptions {
    std::optional<PaperSize> paper;  // none: each page is its form's own size
    bool landscape = false;
    bool fit = true;  // a form larger than the paper is scaled down, uniformly, to fit
    std::vector<std::pair<int, int>> pages;  // the forms to print, first to last from 1; empty: all
    std::filesystem::path overlay;  // a PDF or PNG drawn under every page (a letterhead); empty: none
    bool wanted(int form) const;
};

/// "a4", "letter", "legal" or a size such as "8.5x12in" or "210x305mm" (either case);
/// nothing when the name is none of these or the size is not from 0 to 2000.
std::optional<PaperSize> paperNamed(const std::string& name);

/// The paper of the user's locale (LC_PAPER): Letter where it says so, else A4.
PaperSize localePaper();

/// The sheet a form is printed on: the paper (turned for landscape), or the form's own size.
PaperSize sheetFor(const Page& form, const PaperOptions& options);

/// Where a form goes on the sheet: at the top, centred across, scaled down when it is
/// larger and `fit` is on.
Placement formPlace(const PaperSize& sheet, const Page& form, bool fit);

}  // namespace vm::escp
