#pragma once

#include <string>
#include <string_view>

namespace vm::util {

/// The characters of `STr1` that are "A" to "Z", "a" to "z", "0" to "9", a blank or
/// "|", in their order; every other character is dropped.
std::u16string Allow_Only_azAZ_01(std::u16string_view STr1);

/// `text` without control characters (codes below 32, and 127): data that reaches a print
/// file or a cell must not carry printer codes.
std::u16string withoutControlCharacters(std::u16string_view text);

}  // namespace vm::util
