/*
 * Reads the structure of a Format pattern without formatting anything. Backslash escapes and
 * double-quoted runs are literal text, so a ";" or a placeholder letter inside them is ignored.
 * splitSections and sectionKind walk their text the same way: skipLiteral first jumps over any
 * literal at the current position, and only then is the single character there examined.
 */
#include "automation/FormatPattern.h"

#include <algorithm>

#include "automation/Text.h"

namespace vm::automation::format {

namespace {

constexpr size_t maxSections = 4;

// Moves `pos` past quoted text or an escape without keeping it.
bool skipLiteral(std::u16string_view section, size_t& pos)
{
    std::u16string ignored;
    return takeLiteral(section, pos, ignored);
}

}  // namespace

// Requires pos < section.size(), because section[pos] is read at once; both loops in this file
// check that before calling.
bool takeLiteral(std::u16string_view section, size_t& pos, std::u16string& out)
{
    if (section[pos] == u'\\') {
        if (pos + 1 < section.size())
            out += section[pos + 1];
        // A trailing backslash adds nothing and pos is clamped to the end: in "ab\" at 2, pos
        // becomes 3.
        pos = std::min(pos + 2, section.size());
        return true;
    }
    if (section[pos] == u'"') {
        const size_t close = section.find(u'"', pos + 1);
        const size_t end = close == std::u16string_view::npos ? section.size() : close;
        out += section.substr(pos + 1, end - pos - 1);
        // For "x" (with its quotes) at 0, close is 2, x is appended and pos becomes 3; an
        // unterminated quote appends the rest and stops pos at the size.
        pos = std::min(end + 1, section.size());
        return true;
    }
    return false;
}

std::vector<std::u16string_view> splitSections(std::u16string_view pattern)
{
    std::vector<std::u16string_view> sections;
    size_t start = 0;
    size_t pos = 0;
    while (pos < pattern.size() && sections.size() < maxSections) {
        if (skipLiteral(pattern, pos))
            continue;
        if (pattern[pos] == u';') {
            sections.push_back(pattern.substr(start, pos - start));
            start = pos + 1;
        }
        ++pos;
    }
    // Once four sections are taken, the rest of the pattern is dropped. Otherwise the tail after
    // the last ";" becomes a section too, so "0;" gives "0" and an empty section.
    if (sections.size() < maxSections)
        sections.push_back(pattern.substr(std::min(start, pattern.size())));
    return sections;
}

size_t amPmLength(std::u16string_view section, size_t pos)
{
    for (std::u16string_view marker : { std::u16string_view(u"am/pm"), std::u16string_view(u"a/p") }) {
        if (equalsIgnoreCase(section.substr(pos, marker.size()), marker))
            return marker.size();
    }
    return 0;
}

bool isDateLetter(char16_t c)
{
    return std::u16string_view(u"dmyhnsqw").find(toLower(c)) != std::u16string_view::npos;
}

SectionKind sectionKind(std::u16string_view section)
{
    bool dateParts = false;
    size_t pos = 0;
    while (pos < section.size()) {
        if (skipLiteral(section, pos))
            continue;
        const char16_t c = section[pos];
        // A digit placeholder decides Number at once, even after date letters: "d 0" is Number.
        if (c == u'0' || c == u'#')
            return SectionKind::Number;
        dateParts = dateParts || isDateLetter(c) || amPmLength(section, pos) > 0;
        ++pos;
    }
    return dateParts ? SectionKind::Date : SectionKind::Number;
}

}  // namespace vm::automation::format
