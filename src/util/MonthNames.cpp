#include "util/MonthNames.h"

#include <array>

#include "automation/AutomationError.h"

namespace vm::util {

namespace {

constexpr std::array<std::u16string_view, 12> monthNames = { u"January", u"Febuary", u"March", u"April", u"May",
    u"June", u"July", u"August", u"September", u"October", u"November", u"December" };

}  // namespace

std::u16string MonName(uint8_t Mon)
{
    // Hosts handle a month that does not exist as 94, not as 9.
    if (Mon < 1 || Mon > monthNames.size())
        automation::raise(automation::err::InvalidUseOfNull);
    return std::u16string(monthNames[Mon - 1]);
}

}  // namespace vm::util
