#pragma once

#include <filesystem>
#include <string>

// What the HTML reports need to know about the page the browser will print on: the
// browser's page setup (margins, text size) and the current printer's page.
namespace vm::reports {

/// The page setup as the HTML reports read it.
struct HtmlPage {
    /// The browser's text size, 0 smallest .. 4 largest; other values are kept as read.
    double textSize = 0;
    /// The height that rows may fill on one printed page, in twips (1440 per inch).
    double usableHeightTwips = 0;
};

/// The footer the reports leave in the browser's page setup: page number and count.
inline constexpr std::u16string_view PageCounterFooter = u"&b Page &p of &P";

/// Reads the four margins (inches) and the text size of the browser's page setup,
/// writes PageCounterFooter as its footer (never restored), and measures the current
/// printer's page (A4 portrait when there is no printer or its settings cannot be read):
/// usable height = page height - top margin - (bottom margin + `extraBottomInches`).
/// When the printer stands in portrait and `PortraitLansscape` is "L", the page is used
/// across instead (width - left margin - (right margin + `extraBottomInches`)) and
/// `PortraitLansscape` stays "L"; otherwise it becomes "P". A margin or text size that
/// is not a number raises 13.
HtmlPage measureHtmlPage(double extraBottomInches, std::u16string& PortraitLansscape);

/// Deletes the file at `path` when it exists; a file that cannot be deleted raises the
/// platform's file error.
void deleteExistingFile(const std::filesystem::path& path);

}  // namespace vm::reports
