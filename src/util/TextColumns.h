#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text fitted into fixed-width columns of a character-mode report. Widths and positions
// count UTF-16 units (one per character of the print file's code page). Only blanks
// (U+0020) are trimmed.
namespace vm::util {

/// The trimmed text left-aligned in exactly `sp1` characters: padded on the right with
/// blanks or cut. A negative width raises 5.
std::u16string TxtL(std::u16string_view DispField, int16_t sp1);

/// The trimmed text right-aligned in exactly `sp1` characters: padded on the left with
/// blanks or cut from the left. A negative width raises 5.
std::u16string TxtR(std::u16string_view DispField, int16_t sp1);

/// TxtL and TxtR with a byte width, as the component's own windows use them.
std::u16string FitLeft(std::u16string_view text, uint8_t width);
std::u16string FitRight(std::u16string_view text, uint8_t width);

/// The trimmed text preceded by half the free room of `maxlen` in blanks, halves
/// rounded to even (3.5 gives 4, 2.5 gives 2); nothing is added on the right. A text
/// that fills or overflows `maxlen` gets no blanks and is not cut. A trimmed text
/// longer than 255 characters raises 6.
std::u16string StrCenter(std::u16string_view strTxt, uint8_t maxlen);

/// `Print_str`, then blanks, then `Data_str` starting at 1-based position
/// `Start_pos` + 1. Nothing is trimmed. `Start_pos` below the length of `Print_str`
/// raises 5.
std::u16string Print_line(int16_t Start_pos, std::u16string_view Print_str, std::u16string_view Data_str);

/// The characters in reverse order; a surrogate pair stays one character.
std::u16string ReverseName(std::u16string_view str);

}  // namespace vm::util
