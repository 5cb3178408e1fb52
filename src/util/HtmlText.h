#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vm::util {

/// Every HTML page the component writes is UTF-8 and says so in its first lines, so that
/// browsers show box-drawing and accented characters of the code page as they are.
inline constexpr std::string_view HtmlCharsetLine = "<meta charset='utf-8'>";

/// Whether HTML allows `unit` in a page: not a control character other than the tab,
/// line feed, form feed and carriage return (printer codes such as ESC, SI or NUL).
bool allowedInHtml(char16_t unit);

/// `text` in UTF-8 without the characters HTML does not allow.
std::string htmlUtf8(std::u16string_view text);

/// A colour (red in the low byte, then green, then blue) as "#rrggbb", the form every
/// browser reads alike (a legacy attribute takes "rgb(...)" for another colour).
std::string htmlColour(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace vm::util
