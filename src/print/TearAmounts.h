#pragma once

#include <cstdint>
#include <string_view>

namespace vm::print {

/// Reverse-feed steps before the text and blank feed lines after it.
struct TearAmounts {
    uint8_t in = 0;
    uint8_t out = 0;
};

/// The amounts stored in the setting "Ttt": tear-in is the leading number of the first
/// two characters of (Ttt + "00") trimmed, then two blanks; tear-out that of the last two
/// characters of two blanks then ("00" + Ttt) trimmed. So "0305" gives 3 and 5, "0" 0
/// and 0, "35" 35 and 35, "3" 30 and 3. A negative amount ("-5") raises 6 (Overflow),
/// as a byte cannot hold it.
TearAmounts tearAmounts(std::u16string_view Ttt);

}  // namespace vm::print
