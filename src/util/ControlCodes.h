#pragma once

#include <string>

namespace vm::util {

/// The printer control-code set: ESC/P sequences, one UTF-16 unit per byte. Every
/// holder fills its own copy with these values and never changes it.
struct DOSEFONTcHR {
    std::u16string Bon = u"\x1B\x45";  // ESC E: bold on
    std::u16string Boff = u"\x1B\x46";  // ESC F: bold off
    std::u16string Con = u"\x0F";  // SI: condensed on
    std::u16string Coff = u"\x12";  // DC2: condensed off
    std::u16string BBon = u"\x0E\x1B\x45\x1B\x47";  // SO, ESC E, ESC G: double width on
    std::u16string BBoff = u"\x14\x1B\x46\x1B\x48";  // DC4, ESC F, ESC H: double width off
    std::u16string UnLOn = u"\x1B\x2D\x31";  // ESC - 1: underline on
    std::u16string UnLoff = u"\x1B\x2D\x30";  // ESC - 0: underline off
    std::u16string C96 = u"\x12\x1B\x57\x20\x1B\x4D";  // DC2, ESC W blank, ESC M: 12 cpi
    std::u16string C80 = u"\x1B\x50";  // ESC P: 10 cpi
};

/// Double strike, rendered by the viewer although it is not part of the set.
inline constexpr std::u16string_view DoubleStrikeOn = u"\x1B\x47";
inline constexpr std::u16string_view DoubleStrikeOff = u"\x1B\x48";

}  // namespace vm::util
