/*
 * Chooses how to decode the bytes of a page file. A UTF-8 byte-order mark is stripped and the rest
 * is decoded as UTF-8. Otherwise declaresUtf8 searches a lowercased copy of the first 1024 bytes
 * for a charset declaration. If neither is found, the system code page decodes the bytes.
 */
#include "browser/PageText.h"

#include <algorithm>
#include <cctype>

#include "automation/Text.h"
#include "platform/fs/CodePage.h"

namespace vm::browser {

namespace {

// Browsers look for the declaration in the first 1024 bytes only.
constexpr size_t PrescanBytes = 1024;

bool declaresUtf8(std::string_view bytes)
{
    std::string start(bytes.substr(0, PrescanBytes));
    std::transform(start.begin(), start.end(), start.begin(),
        [](unsigned char byte) { return static_cast<char>(std::tolower(byte)); });
    // Each "charset=" found is checked, not just the first, so an earlier declaration of some
    // other charset does not hide a later utf-8 one.
    for (size_t at = start.find("charset="); at != std::string::npos; at = start.find("charset=", at + 1)) {
        size_t value = at + 8;
        // Quotes and spaces are skipped, so `<meta charset="UTF-8">` (lowercased to "utf-8") and
        // charset= utf8 both match.
        while (value < start.size() && (start[value] == '\'' || start[value] == '"' || start[value] == ' '))
            ++value;
        if (start.compare(value, 5, "utf-8") == 0 || start.compare(value, 4, "utf8") == 0)
            return true;
    }
    return false;
}

}  // namespace

std::u16string decodePage(std::string_view bytes)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(ByteOrderMark))
        return automation::fromUtf8(bytes.substr(ByteOrderMark.size()));
    if (declaresUtf8(bytes))
        return automation::fromUtf8(bytes);
    return platform::fs::systemCodePage().decode(bytes);
}

}  // namespace vm::browser
