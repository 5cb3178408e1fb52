#pragma once

#include <cstdint>
#include <string_view>

// Key-press filters for numeric text boxes. They return the character code to hand on
// to the box; 0 or 1 discards the key.
namespace vm::util {

/// Digits ("0" to "9"), back space (8) and enter (13) pass; any other key gives 1.
int16_t OnlyNum(int16_t KEY);

/// Filters a key typed into a box for an amount: back space and enter always pass; when
/// `maxDecimals` is not 0 and the text after the first "." in `boxText` (up to a second
/// ".") is already `maxDecimals` characters long, every other key gives 0; a second "."
/// gives 1; digits and "." pass; anything else gives 1. `boxText` is the box's Text.
int16_t FilterDecimalKey(int16_t key, std::u16string_view boxText, uint8_t maxDecimals);

}  // namespace vm::util
