#include "reports/UniToHex.h"

#include <cstdint>

namespace vm::reports {

std::u16string UniToHex(std::u16string_view strSource)
{
    std::u16string hex;
    hex.reserve(strSource.size() * 8);
    for (const char16_t unit : strSource) {
        hex += u"&#";
        for (const char digit : std::to_string(static_cast<int16_t>(unit)))
            hex += static_cast<char16_t>(digit);
        hex += u';';
    }
    return hex;
}

}  // namespace vm::reports
