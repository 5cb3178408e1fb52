#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

/// The edges of a sheet that the printer cannot print on, as it feeds the sheet
/// (portrait); in 1/360 inch.
struct Margins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const Margins&) const = default;
};

/// How a form is put on the sheet.
enum class Fit {
    None,  // 1:1, at the top, centred across
    Auto,  // the same, scaled down, uniformly, when it is larger than the sheet
    Printable,  // inside the printer's printable area: moved in from the margins, and
                // scaled down only when it is larger than that area
};

/// Where a copy's caption goes on the sheet, inside the printable area.
enum class CaptionPlace { TopRight, TopLeft, TopCentre, BottomRight, BottomLeft, BottomCentre };

/// Which of the pages wanted are printed, by their number in the data.
enum class PageSet { All, Odd, Even };

struct PaperOptions {
    std::optional<PaperSize> paper;  // none: each page is its form's own size
    bool landscape = false;
    Fit fit = Fit::Auto;
    Margins margins;  // the printer's, kept clear with Fit::Printable
    std::vector<std::pair<int, int>> pages;  // the forms to print, first to last from 1; empty: all
    PageSet pageSet = PageSet::All;
    bool reverse = false;  // a PDF lists its pages last first
    std::filesystem::path overlay;  // a PDF or PNG drawn under every page (a letterhead); empty: none
    // Puts the first page of a PDF overlay under every page of the written PDF, throwing
    // PdfError when either cannot be read (platform::pdf::underlayEveryPage, on qpdf). The
    // programs that take a PDF overlay give it; without it such an overlay is refused, and
    // a program that takes none (the CUPS filter) never loads qpdf.
    std::function<std::string(std::string_view pages, std::string_view overlay)> pdfUnderlay;
    int maxPages = 0;  // a job of more forms fails rather than fill the disk; 0: no limit
    // Alignment with pre-printed stationery: the form scaled about its top left corner,
    // then moved right and down (negative: left and up), after the fit has placed it.
    double offsetX = 0;
    double offsetY = 0;
    double scale = 1;
    // Multi-part stationery: each form printed once for each caption, in this order, the
    // caption in bold on the sheet. Empty: each form once, with no caption.
    std::vector<std::u16string> copySet;
    CaptionPlace captionPlace = CaptionPlace::TopRight;
    bool wanted(int form) const;
};

/// The longest paper name read; "12345.678x12345.678mm" is far shorter.
inline constexpr size_t MaxPaperNameLength = 64;

/// "a4", "letter", "legal" or a size such as "8.5x12in" or "210x305mm" (either case);
/// nothing when the name is none of these, longer than MaxPaperNameLength, or the size is
/// not from 0 to 2000.
std::optional<PaperSize> paperNamed(const std::string& name);

/// The paper of the user's locale (LC_PAPER): Letter where it says so, else A4.
PaperSize localePaper();

/// The sheet a form is printed on: the paper (turned for landscape), or the form's own size.
PaperSize sheetFor(const Page& form, const PaperOptions& options);

/// Where a form goes on the sheet, as `options.fit` says. With Fit::Printable the
/// margins turn with a landscape sheet.
Placement formPlace(const PaperSize& sheet, const Page& form, const PaperOptions& options);

/// A form on the sheet it is printed on: what every output of the page loop draws.
struct SheetPage {
    const Page& form;
    PaperSize sheet;
    Placement place;
    std::u16string_view copy;  // the caption of its copy in a copy set; empty: none
};

/// `form` on its sheet, where `options` put it (sheetFor and formPlace together).
SheetPage placeOnSheet(const Page& form, const PaperOptions& options);

/// An offset as users write it, "X,Y" with a unit after each number or after the last
/// ("3mm,-2mm", "0.1,0.25in"; mm when none is given), each from -10 to 10 inches, in
/// 1/360 inch; nothing for anything else or a text longer than MaxPaperNameLength.
std::optional<std::pair<double, double>> offsetNamed(std::string_view text);

/// A scale in percent, "97.5" or "97.5%", from 10 to 400, as a factor; nothing otherwise.
std::optional<double> scaleNamed(std::string_view text);

/// A copy set as users write it: "gst" (ORIGINAL FOR RECIPIENT, DUPLICATE FOR
/// TRANSPORTER, TRIPLICATE FOR SUPPLIER) or captions separated by commas (UTF-8), each
/// trimmed; at most 20 captions of at most 80 characters; nothing for an empty list.
std::optional<std::vector<std::u16string>> copySetNamed(std::string_view text);

/// "top-right", "top-left", "top-centre" (or "top-center"), and the same with "bottom";
/// nothing for another name.
std::optional<CaptionPlace> captionPlaceNamed(std::string_view name);

/// The caption of a copy as a bold run of text in the form's units: at `place` inside the
/// sheet's printable area (the margins of Fit::Printable, at least 0.2 inch), 10 points
/// high, wherever the form is placed and however it is scaled.
TextRun captionRun(
    std::u16string_view caption, const PaperSize& sheet, const Placement& place, const PaperOptions& options);

/// The --fit names: "none", "auto", "printable"; nothing for another name.
std::optional<Fit> fitNamed(std::string_view name);

}  // namespace vm::escp
