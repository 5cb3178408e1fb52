#pragma once

#include <array>
#include <string_view>

// The English names of numbers the amounts in words are made of.
namespace vm::util::english {

/// 0 to 19; nothing for 0, which is said only where an amount is nothing at all.
inline constexpr std::array<std::u16string_view, 20> Units
    = { u"", u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven", u"Eight", u"Nine", u"Ten", u"Eleven",
          u"Twelve", u"Thirteen", u"Fourteen", u"Fifteen", u"Sixteen", u"Seventeen", u"Eighteen", u"Nineteen" };
/// The tens, by their digit; nothing for 0.
inline constexpr std::array<std::u16string_view, 10> Tens
    = { u"", u"Ten", u"Twenty", u"Thirty", u"Forty", u"Fifty", u"Sixty", u"Seventy", u"Eighty", u"Ninety" };
inline constexpr std::u16string_view Zero = u"Zero";

}  // namespace vm::util::english
