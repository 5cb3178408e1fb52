/*
 * Turns page locations and header or footer codes into printed text. printedAddress sorts a
 * location by its scheme: any address with a scheme other than file: is returned whole, while a
 * plain path or a file: URL is cut to its last segment, and a file: name also has its percent
 * escapes decoded. expandHeaderFooter reads the code string once, appending to whichever of the
 * three parts is current.
 */
#include "browser/HeaderFooter.h"

#include "automation/Text.h"

namespace vm::browser {

namespace {

constexpr std::u16string_view FileScheme = u"file:";

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "http:", "ftp:" ...; a drive ("c:") is one letter and no scheme.
bool hasOtherScheme(std::u16string_view location)
{
    const size_t colon = location.find(u':');
    // The colon must come after at least two characters, so "c:\a.htm" (colon at 1) counts as a
    // drive and not as a scheme.
    if (colon == std::u16string_view::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        if (!isAsciiLetter(location[i]))
            return false;
    }
    // The comparison includes the colon, so "file:" itself is not counted as another scheme and
    // goes on to printedAddress's path handling.
    return !automation::equalsIgnoreCase(location.substr(0, colon + 1), FileScheme);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A URL's escapes ("%20") as the bytes of UTF-8 they stand for; a stray "%" stays.
std::u16string unescaped(std::u16string_view text)
{
    const std::string escaped = automation::toUtf8(text);
    std::string bytes;
    for (size_t i = 0; i < escaped.size(); ++i) {
        // An escape needs two more characters after the "%"; at "%2" at the end, i + 2 equals the
        // size and the "%" is copied as it is.
        const int high = escaped[i] == '%' && i + 2 < escaped.size() ? hexValue(escaped[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(escaped[i + 2]) : -1;
        if (low < 0) {
            bytes += escaped[i];
            continue;
        }
        // Two hex digits give one byte: "%C3%A9" gives 0xC3 then 0xA9, which fromUtf8 then reads
        // as one character.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return automation::fromUtf8(bytes);
}

}  // namespace

std::u16string printedAddress(std::u16string_view location)
{
    if (hasOtherScheme(location))
        return std::u16string(location);
    // The prefix test is case-insensitive, so "FILE:" is treated as a file URL too.
    const bool fileUrl = automation::equalsIgnoreCase(location.substr(0, FileScheme.size()), FileScheme);
    const std::u16string_view path = fileUrl ? location.substr(FileScheme.size()) : location;
    // File URLs split only at "/", so a backslash stays in the name; plain paths split at either
    // separator, e.g. "C:\dir\a.htm" gives "a.htm".
    const size_t slash = path.find_last_of(fileUrl ? u"/" : u"/\\");
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    return fileUrl ? unescaped(name) : std::u16string(name);
}

HeaderFooterText expandHeaderFooter(std::u16string_view code, const PageContext& context)
{
    HeaderFooterText text;
    std::u16string* part = &text.left;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] != u'&') {
            *part += code[i];
            continue;
        }
        // A "&" as the last character ends the loop and adds nothing.
        if (++i == code.size())
            break;
        switch (code[i]) {
        case u'&': *part += u'&'; break;
        case u'w': *part += context.windowTitle; break;
        case u'u': *part += context.url; break;
        case u'd': *part += context.shortDate; break;
        case u'D': *part += context.longDate; break;
        case u't': *part += context.time; break;
        case u'T': *part += context.time24; break;
        case u'p': *part += automation::ascii(std::to_string(context.page)); break;
        case u'P': *part += automation::ascii(std::to_string(context.pageCount)); break;
        // The first "&b" moves from left to centre, and any later "&b" moves to right. So "&w&b&p
        // of &P" puts the title at the left and "3 of 7" in the centre.
        case u'b': part = part == &text.left ? &text.centre : &text.right; break;
        default: break;
        }
    }
    return text;
}

}  // namespace vm::browser
