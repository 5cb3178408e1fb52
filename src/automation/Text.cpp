/*
 * Converts between UTF-16 and UTF-8 and supplies the case mapping, case-insensitive comparison and
 * blank trimming the automation string functions build on. Both converters walk their input once,
 * assembling code points and putting U+FFFD where units are not well formed instead of failing.
 * Case mapping works on single UTF-16 units with fixed ranges and a short table, so lowerCase and
 * upperCase keep a string's length.
 */
#include "automation/Text.h"

namespace vm::automation {

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    // Each unit yields at least one byte, so the input size is a lower bound for the output.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A lone surrogate is written as U+FFFD, three bytes, rather than as an encoded
            // surrogate.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Combined pairs reach at most 0x10FFFF, so cp >> 18 is at most 4 and the lead byte
            // stays within F0–F4.
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view text)
{
    // Each maximal invalid subsequence becomes one U+FFFD (the Unicode recommendation),
    // so overlong forms, encoded surrogates and values above U+10FFFF never get through.
    std::u16string out;
    // Each output unit takes at least one input byte, and a four-byte sequence gives two units, so
    // the output never has more units than the input has bytes.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i++]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
        // C0 and C1 would only start overlong two-byte forms, so they fall to the invalid branch.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
            // After E0 the first continuation must be A0 or above (no overlong forms); after ED at
            // most 9F, which keeps out U+D800–U+DFFF.
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
            // After F0 the first continuation must be 90 or above (no overlong forms); after F4 at
            // most 8F, which caps the value at U+10FFFF.
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            // Stray continuation bytes and the lead bytes C0, C1 and F5–FF each become one U+FFFD.
            out += u'\uFFFD';
            continue;
        }
        bool complete = true;
        for (int k = 0; k < extra; ++k) {
            // Past the end of the input the byte reads as 0, which no range accepts, so a
            // truncated sequence counts as incomplete.
            const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
            // The rejected byte is not consumed and is read again as a lead byte: E2 82 41 gives
            // U+FFFD and then "A".
            if (c < low || c > high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            ++i;
            // Only the first continuation byte has the narrowed range; the later ones take the
            // full 80–BF.
            low = 0x80;
            high = 0xBF;
        }
        if (!complete) {
            out += u'\uFFFD';
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

char16_t toLower(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c + 32;
    // Latin-1 capitals C0–DE map by +32; D7 (the multiplication sign) is skipped because it has no
    // lower-case form.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    switch (c) {
    case 0x0152: return 0x0153;  // Œ
    case 0x0160: return 0x0161;  // Š
    case 0x017D: return 0x017E;  // Ž
    case 0x0178: return 0x00FF;  // Ÿ
    default: return c;
    }
}

char16_t toUpper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c - 32;
    // E0–FE map by −32, skipping F7 (the division sign); FF has no upper case in Latin-1 and maps
    // through the table below.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    switch (c) {
    case 0x0153: return 0x0152;
    case 0x0161: return 0x0160;
    case 0x017E: return 0x017D;
    case 0x00FF: return 0x0178;
    default: return c;
    }
}

std::u16string lowerCase(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = toLower(c);
    return out;
}

std::u16string upperCase(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = toUpper(c);
    return out;
}

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b)
{
    // Mapping is per unit and keeps lengths, so strings of different sizes can never be equal.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (toLower(a[i]) != toLower(b[i]))
            return false;
    }
    return true;
}

std::u16string_view trimLeft(std::u16string_view text)
{
    size_t first = 0;
    // Only U+0020 is removed; tabs and other white space stay.
    while (first < text.size() && text[first] == u' ')
        ++first;
    // The result views the caller's text, which must outlive it.
    return text.substr(first);
}

std::u16string_view trimRight(std::u16string_view text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.substr(0, end);
}

std::u16string_view trim(std::u16string_view text)
{
    return trimRight(trimLeft(text));
}

std::u16string ascii(std::string_view text)
{
    // Each byte becomes one UTF-16 unit.
    return std::u16string(text.begin(), text.end());
}

}  // namespace vm::automation
