/*
 * Splits the "Ttt" setting into the tear-in and tear-out byte amounts.
 */
#include "print/TearAmounts.h"

#include <string>

#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::print {

TearAmounts tearAmounts(std::u16string_view Ttt)
{
    using automation::trim;
    // Example "7": first becomes "700  " and gives 70; last becomes "  007" and gives 7.
    const std::u16string first = std::u16string(trim(std::u16string(Ttt) + u"00")) + u"  ";
    const std::u16string last = u"  " + std::u16string(trim(u"00" + std::u16string(Ttt)));
    const auto amount = [](std::u16string_view twoCharacters) {
        return automation::CByte(automation::Variant(automation::Val(twoCharacters)));
    };
    return { amount(std::u16string_view(first).substr(0, 2)),
        amount(std::u16string_view(last).substr(last.size() - 2)) };
}

}  // namespace vm::print
