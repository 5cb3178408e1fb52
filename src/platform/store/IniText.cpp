#include "platform/store/IniText.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "automation/Text.h"

namespace vm::platform::store {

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

std::u16string_view trimLeadingControlCharacters(std::u16string_view text)
{
    while (!text.empty() && text.front() <= 13)
        text.remove_prefix(1);
    return text;
}

std::u16string_view trimControlCharacters(std::u16string_view text)
{
    while (!text.empty() && text.back() <= 13)
        text.remove_suffix(1);
    return trimLeadingControlCharacters(text);
}

// One line as the reader sees it: it ends at CR or CR LF (a lone LF belongs to the
// line) or at the end of the text. `next` is where the following line starts; past the
// end of the text when the line had no terminator.
struct IniLine {
    size_t start;
    size_t length;
    size_t next;
};

IniLine lineAt(std::u16string_view text, size_t start)
{
    size_t end = text.find(u'\r', start);
    if (end == npos)
        return { start, text.size() - start, text.size() + 1 };
    size_t next = end + 1;
    if (next < text.size() && text[next] == u'\n')
        ++next;
    return { start, end - start, next };
}

// Where the writer puts a value: the first header line of the section, and in that
// occurrence the first line of the key. The reader ends a section at any line holding
// "[", a key line whose value holds one included, so the key is looked for up to such a
// line, and a key line is taken as the key even when its own value holds "[". Later
// lines of the same key in that occurrence (up to the next header, a line that starts
// with "[") are stale: the reader never reaches them, and the writer removes them.
struct IniPlace {
    std::optional<IniLine> header;
    std::optional<IniLine> key;
    std::vector<IniLine> stale;
};

IniPlace findPlace(std::u16string_view text, std::u16string_view loweredHeader, std::u16string_view loweredName)
{
    IniPlace place;
    bool readerEnded = false;
    for (size_t start = 0; start < text.size();) {
        const IniLine line = lineAt(text, start);
        const std::u16string_view content = text.substr(line.start, line.length);
        if (!place.header) {
            if (equalsLowered(content, loweredHeader))
                place.header = line;
        } else if (!content.empty() && content.front() == u'[') {
            break;
        } else if (startsWithLowered(content, loweredName)) {
            if (place.key || readerEnded)
                place.stale.push_back(line);
            else
                place.key = line;
        } else if (content.find(u'[') != npos) {
            readerEnded = true;
        }
        start = line.next;
    }
    return place;
}

}  // namespace

std::u16string findIniValue(
    std::u16string_view text, std::u16string_view KEY, std::u16string_view Variable, std::u16string_view DefultVal)
{
    const std::u16string header = u"[" + lowerCase(KEY) + u"]";
    const std::u16string name = lowerCase(Variable) + u"=";
    // Leading control characters are not part of the first line: the writer drops them.
    text = trimLeadingControlCharacters(text);
    bool inSection = false;
    for (size_t start = 0; start < text.size();) {
        const IniLine at = lineAt(text, start);
        const std::u16string_view line = text.substr(at.start, at.length);
        const bool hasBracket = line.find(u'[') != npos;
        if (hasBracket)
            inSection = false;
        if (equalsLowered(line, header))
            inSection = true;
        if (!hasBracket && inSection && startsWithLowered(line, name))
            return std::u16string(line.substr(name.size()));
        start = at.next;
    }
    return std::u16string(DefultVal);
}

std::u16string withIniValue(
    std::u16string_view text, std::u16string_view PutKey, std::u16string_view PutVariable, std::u16string_view PutValue)
{
    std::u16string keyLine(PutVariable);
    keyLine += u'=';
    keyLine += PutValue;

    // Sections and keys are looked for on the lines the reader will see, in the text as
    // it will be written (its leading control characters go), so a value written is the
    // value read back whatever the file's line ends.
    std::u16string t(trimLeadingControlCharacters(text));
    const IniPlace place = findPlace(t, u"[" + lowerCase(PutKey) + u"]", lowerCase(PutVariable) + u"=");
    // Last first, so that the places found before stay where they are.
    for (auto stale = place.stale.rbegin(); stale != place.stale.rend(); ++stale)
        t.erase(stale->start, std::min(stale->next, t.size()) - stale->start);
    if (!place.header) {
        t += u"\r\n\r\n[";
        t += PutKey;
        t += u"]\r\n";
        t += keyLine;
    } else if (place.key) {
        t.replace(place.key->start, place.key->length, keyLine);
    } else if (place.header->next > t.size()) {
        t += u"\r\n" + keyLine;
    } else {
        t.insert(place.header->next, keyLine + u"\r\n");
    }

    std::u16string result(trimControlCharacters(collapseBlankLineRuns(t)));
    result += u"\r\n";
    return result;
}

}  // namespace vm::platform::store
