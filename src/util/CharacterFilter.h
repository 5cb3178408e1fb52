#pragma once

#include <string>
#include <string_view>

namespace vm::util {

/// The characters of `STr1` that are "A" to "Z", "a" to "z", "0" to "9", a blank or
/// "|", in their order; every other character is dropped.
std::u16string Allow_Only_azAZ_01(std::u16string_view STr1);

}  // namespace vm::util
