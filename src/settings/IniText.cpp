#include "settings/IniText.h"

#include "automation/Text.h"

namespace vm::settings {

using automation::lowerCase;
using automation::toLower;

namespace {

constexpr auto npos = std::u16string_view::npos;

// Compares `line` lower-cased with `lowered` without building the lower-cased line:
// reading walks every line of the file, so it must not allocate per line.
bool equalsLowered(std::u16string_view line, std::u16string_view lowered)
{
    if (line.size() != lowered.size())
        return false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (toLower(line[i]) != lowered[i])
            return false;
    }
    return true;
}

bool startsWithLowered(std::u16string_view line, std::u16string_view lowered)
{
    return line.size() >= lowered.size() && equalsLowered(line.substr(0, lowered.size()), lowered);
}

// Every run of three or more CR LF pairs becomes two. Repeating "replace every CR LF
// CR LF CR LF by CR LF CR LF" until none is left gives the same text, but one pass keeps
// the write linear however many blank lines a file has.
std::u16string collapseBlankLineRuns(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t pairs = 0;
        while (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') {
            ++pairs;
            i += 2;
        }
        for (size_t p = 0; p < pairs && p < 2; ++p)
            out += u"\r\n";
        if (pairs == 0)
            out += text[i++];
    }
    return out;
}

std::u16string_view trimControlCharacters(std::u16string_view text)
{
    while (!text.empty() && text.back() <= 13)
        text.remove_suffix(1);
    while (!text.empty() && text.front() <= 13)
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::u16string findIniValue(std::u16string_view text, std::u16string_view KEY,
                            std::u16string_view Variable, std::u16string_view DefultVal)
{
    const std::u16string header = u"[" + lowerCase(KEY) + u"]";
    const std::u16string name = lowerCase(Variable) + u"=";
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\r', start);
        if (end == npos)
            end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        const bool hasBracket = line.find(u'[') != npos;
        if (hasBracket)
            inSection = false;
        if (equalsLowered(line, header))
            inSection = true;
        if (!hasBracket && inSection && startsWithLowered(line, name))
            return std::u16string(line.substr(name.size()));
        start = end + 1;
        if (start < text.size() && text[start] == u'\n')
            ++start;
    }
    return std::u16string(DefultVal);
}

std::u16string withIniValue(std::u16string_view text, std::u16string_view PutKey,
                            std::u16string_view PutVariable, std::u16string_view PutValue)
{
    const std::u16string tag = u"\r\n[" + lowerCase(PutKey) + u"]\r";
    const std::u16string keytag = u"\n" + lowerCase(PutVariable) + u"=";
    std::u16string keyLine(PutVariable);
    keyLine += u'=';
    keyLine += PutValue;

    // The leading CR LF lets a header on the first line match the tag. The end of the
    // text stops the next-section search; no "[]" stop is needed.
    std::u16string t = u"\r\n";
    t += text;
    const std::u16string lower = lowerCase(t);

    const size_t a = lower.find(tag);
    if (a == npos) {
        t += u"\r\n\r\n[";
        t += PutKey;
        t += u"]\r\n";
        t += keyLine;
    } else {
        const size_t body = a + tag.size();
        size_t h = lower.find(u'[', body);
        if (h == npos)
            h = t.size();
        const size_t v = lower.find(keytag, a);
        if (v == npos || v > h) {
            // The tag ends at the header's CR; the new line goes after its LF, or right
            // after the CR when lines end with CR alone (one character further would cut
            // the section's first key in two).
            size_t split = body;
            if (split < t.size() && t[split] == u'\n')
                ++split;
            t.insert(split, keyLine + u"\r\n");
        } else {
            // A last line without CR runs to the end of the text rather than failing.
            size_t e = t.find(u'\r', v);
            if (e == npos)
                e = t.size();
            t.replace(v + 1, e - (v + 1), keyLine);
        }
    }

    std::u16string result(trimControlCharacters(collapseBlankLineRuns(std::u16string_view(t).substr(1))));
    result += u"\r\n";
    return result;
}

}  // namespace vm::settings
