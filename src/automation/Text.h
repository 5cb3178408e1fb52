#pragma once

#include <string>
#include <string_view>

// Automation strings are UTF-16, one unit per character of the single-byte code page.
namespace vm::automation {

/// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
/// UTF-8 to UTF-16. Malformed bytes become U+FFFD.
std::u16string fromUtf8(std::string_view text);

/// Letter-case mapping of the platform's LCase/UCase for the characters of the
/// Western code pages (ASCII, Latin-1 and the Windows-1252 extras).
char16_t toLower(char16_t c);
char16_t toUpper(char16_t c);
std::u16string lowerCase(std::u16string_view text);
std::u16string upperCase(std::u16string_view text);
/// Compares without regard to letter case.
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b);

/// Trim, LTrim and RTrim of the platform: only the blank (U+0020) is removed.
std::u16string_view trim(std::u16string_view text);
std::u16string_view trimLeft(std::u16string_view text);
std::u16string_view trimRight(std::u16string_view text);

/// ASCII text as UTF-16 (for literals built at run time).
std::u16string ascii(std::string_view text);

}  // namespace vm::automation
