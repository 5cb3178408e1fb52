#include "util/TextColumns.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::util {

using automation::err::InvalidProcedureCall;
using automation::err::Overflow;

namespace {

std::u16string fitLeft(std::u16string_view text, size_t width)
{
    std::u16string fitted(automation::trim(text).substr(0, width));
    fitted.resize(width, u' ');
    return fitted;
}

std::u16string fitRight(std::u16string_view text, size_t width)
{
    const std::u16string_view trimmed = automation::trim(text);
    if (trimmed.size() >= width)
        return std::u16string(trimmed.substr(trimmed.size() - width));
    return std::u16string(width - trimmed.size(), u' ') + std::u16string(trimmed);
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::u16string TxtL(std::u16string_view DispField, int16_t sp1)
{
    if (sp1 < 0)
        automation::raise(InvalidProcedureCall);
    return fitLeft(DispField, static_cast<size_t>(sp1));
}

std::u16string TxtR(std::u16string_view DispField, int16_t sp1)
{
    if (sp1 < 0)
        automation::raise(InvalidProcedureCall);
    return fitRight(DispField, static_cast<size_t>(sp1));
}

std::u16string FitLeft(std::u16string_view text, uint8_t width)
{
    return fitLeft(text, width);
}

std::u16string FitRight(std::u16string_view text, uint8_t width)
{
    return fitRight(text, width);
}

std::u16string StrCenter(std::u16string_view strTxt, uint8_t maxlen)
{
    const std::u16string_view trimmed = automation::trim(strTxt);
    if (trimmed.size() > 255)
        automation::raise(Overflow);
    // No room is no blanks: byte arithmetic would wrap and push a text wider than the
    // column more than a hundred blanks to the right.
    const int room = std::max(0, maxlen - static_cast<int>(trimmed.size()));
    const auto blanks = static_cast<size_t>(automation::Round(room / 2.0));
    return std::u16string(blanks, u' ') + std::u16string(trimmed);
}

std::u16string Print_line(int16_t Start_pos, std::u16string_view Print_str, std::u16string_view Data_str)
{
    if (Start_pos < static_cast<int64_t>(Print_str.size()))
        automation::raise(InvalidProcedureCall);
    std::u16string line(Print_str);
    line.append(static_cast<size_t>(Start_pos) - Print_str.size(), u' ');
    line += Data_str;
    return line;
}

std::u16string ReverseName(std::u16string_view str)
{
    std::u16string reversed(str.rbegin(), str.rend());
    // Reversing units swaps each surrogate pair; put its halves back in order.
    for (size_t i = 0; i + 1 < reversed.size(); ++i) {
        if (isLowSurrogate(reversed[i]) && isHighSurrogate(reversed[i + 1])) {
            std::swap(reversed[i], reversed[i + 1]);
            ++i;
        }
    }
    return reversed;
}

}  // namespace vm::util
