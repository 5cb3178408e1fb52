#include "util/CharacterFilter.h"

namespace vm::util {

namespace {

bool isAllowed(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' || c == u'|';
}

}  // namespace

std::u16string Allow_Only_azAZ_01(std::u16string_view STr1)
{
    std::u16string kept;
    for (char16_t c : STr1) {
        if (isAllowed(c))
            kept += c;
    }
    return kept;
}

}  // namespace vm::util
