#pragma once

#include <string>
#include <string_view>

namespace vm::reports {

/// Every UTF-16 unit of `strSource` as an HTML numeric character reference: "&#" + the
/// unit taken as a signed 16-bit number, in decimal, + ";" ("abc" gives
/// "&#97;&#98;&#99;"; units from 32768 on come out negative, as the platform writes
/// them).
std::u16string UniToHex(std::u16string_view strSource);

}  // namespace vm::reports
