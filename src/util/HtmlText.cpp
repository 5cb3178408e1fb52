#include "util/HtmlText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "automation/Text.h"

namespace vm::util {

bool allowedInHtml(char16_t unit)
{
    if (unit == u'\t' || unit == u'\n' || unit == u'\f' || unit == u'\r')
        return true;
    return unit >= 0x20 && !(unit >= 0x7F && unit <= 0x9F);
}

std::string htmlUtf8(std::u16string_view text)
{
    std::u16string allowed;
    allowed.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(allowed), allowedInHtml);
    return automation::toUtf8(allowed);
}

std::string htmlColour(uint8_t red, uint8_t green, uint8_t blue)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
    return text;
}

}  // namespace vm::util
