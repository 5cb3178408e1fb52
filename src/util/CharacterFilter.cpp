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

std::u16string withoutControlCharacters(std::u16string_view text)
{
    std::u16string kept;
    kept.reserve(text.size());
    for (const char16_t c : text) {
        if (c >= 32 && c != 127)
            kept += c;
    }
    return kept;
}

}  // namespace vm::util
