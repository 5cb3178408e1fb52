#pragma once

#include <string>
#include <string_view>

namespace vm::browser {

/// What a page's header or footer codes refer to.
struct PageContext {
    std::u16string windowTitle;  // &w
    std::u16string url;  // &u
    std::u16string shortDate;  // &d
    std::u16string longDate;  // &D
    std::u16string time;  // &t
    std::u16string time24;  // &T
    int page = 1;  // &p, 1-based
    int pageCount = 1;  // &P
};

/// A header or footer line in its three places.
struct HeaderFooterText {
    std::u16string left;
    std::u16string centre;
    std::u16string right;
    bool operator==(const HeaderFooterText&) const = default;
};

/// How a printout names the page at `location` (a path, a file:// URL or another URL):
/// a local file by its name alone, as the folders above it are nobody's business on paper;
/// any other address as it is.
std::u16string printedAddress(std::u16string_view location);

/// Expands the browser's header and footer codes: &w &u &d &D &t &T &p &P as above, "&&"
/// an ampersand; text goes to the left until the first "&b", to the centre after it and
/// to the right after a second "&b". An unknown code or a lone "&" at the end is dropped.
HeaderFooterText expandHeaderFooter(std::u16string_view code, const PageContext& context);

}  // namespace vm::browser
