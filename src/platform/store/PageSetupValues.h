#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The browser's page setup as the user keeps it: margins, header, footer and text size,
// the values that the HTML reports read and write and the browser prints with. They live
// in <root>/browser-page-setup.ini, section [PageSetup], under the browser's own value
// names. A value never written reads as its default.
namespace vm::platform::store {

namespace pagesetup {
inline constexpr std::u16string_view MarginTop = u"margin_top";  // inches, default "0.75"
inline constexpr std::u16string_view MarginBottom = u"margin_bottom";  // inches, default "0.75"
inline constexpr std::u16string_view MarginLeft = u"margin_left";  // inches, default "0.75"
inline constexpr std::u16string_view MarginRight = u"margin_right";  // inches, default "0.75"
inline constexpr std::u16string_view Header = u"header";  // default "&w&bPage &p of &P"
inline constexpr std::u16string_view Footer = u"footer";  // default "&u&b&d"
inline constexpr std::u16string_view TextSize = u"IEFontSize";  // 0 smallest .. 4 largest, default "2"
}  // namespace pagesetup

/// The file that holds the values, under the current root.
std::filesystem::path pageSetupFile();

/// The value named, or its default when never written; "" for a name not listed above.
/// File-system failures are raised as AutomationError.
std::u16string readPageSetupValue(std::u16string_view name);
/// Stores a value (the folder is created when missing).
void writePageSetupValue(std::u16string_view name, std::u16string_view value);

/// The values as the browser prints with them.
struct PageSetup {
    double marginTopInches = 0.75;
    double marginBottomInches = 0.75;
    double marginLeftInches = 0.75;
    double marginRightInches = 0.75;
    std::u16string header;
    std::u16string footer;
    int textSize = 2;
};

/// All values, read leniently: a margin that is not a number counts as 0, a text size
/// outside 0 to 4 as 2.
PageSetup readPageSetup();

}  // namespace vm::platform::store
