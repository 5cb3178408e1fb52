/*
 * Turns the option text CUPS hands a filter into the settings of the print. jobOptions splits the
 * text into name and value pairs. filterSettings then looks each known option up in those pairs
 * without regard to case, starting from the locale's paper and the page cap. Each value is first
 * measured against ValueLimits, and a value that is too long sets the refusal. A value that cannot
 * be read adds a warning and leaves its default in place.
 */
#include "cups/FilterOptions.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "escp/CharacterTables.h"
#include "escp/PageRanges.h"
#include "platform/fs/CodePage.h"

namespace vm::cups {

namespace {

// The longest value of each option this filter reads: beyond any real value, so that a
// value sent to harm is refused before it is read.
constexpr struct {
    // The option's name as filterSettings looks it up, compared without regard to case.
    const char* name;
    // Most characters the value may have; one more than this sets FilterSettings::refusal.
    size_t longest;
} ValueLimits[] = {
    { "media", 2 * escp::MaxPaperNameLength },  // a size, perhaps in a list ("A4,Auto")
    { "page-ranges", escp::MaxPageRangesLength },
    { "escp-codepage", 64 },
    { "escp-pins", 64 },
    { "escp-offset", escp::MaxPaperNameLength },
    { "escp-scale", escp::MaxPaperNameLength },
    { "copy-set", 20 * 81 * 4 },
    { "copy-set-place", 64 },
};

std::string upper(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size check comes first, so the start position cannot wrap around when end is the longer
    // string.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// CUPS's names of sizes: "A4", "iso_a4_210x297mm", "Letter", "na_letter_8.5x11in",
// "Custom.8.5x12in" (inches unless it says mm).
std::optional<escp::PaperSize> mediaNamed(const std::string& media)
{
    // Upper-cased once, so every prefix test below and the name that paperNamed gets are in
    // capitals: "iso_a4_210x297mm" becomes "ISO_A4_210X297MM".
    const std::string name = upper(media);
    // rfind from position 0 can match only at the start, so this is a prefix test:
    // "ISO_A4_210X297MM" gives the paper "A4".
    if (name.rfind("ISO_A4", 0) == 0)
        return escp::paperNamed("A4");
    if (name.rfind("NA_LETTER", 0) == 0)
        return escp::paperNamed("LETTER");
    if (name.rfind("NA_LEGAL", 0) == 0)
        return escp::paperNamed("LEGAL");
    const std::string custom = "CUSTOM.";
    if (name.rfind(custom, 0) == 0) {
        const std::string size = name.substr(custom.size());
        // "Custom.8.5x12in" passes "8.5X12IN" as it is, while "Custom.8.5x12" gets "IN" added and
        // passes "8.5X12IN".
        return escp::paperNamed(endsWith(size, "IN") || endsWith(size, "MM") ? size : size + "IN");
    }
    // Any other name, such as "a4" or "Letter", goes to paperNamed upper-cased.
    return escp::paperNamed(name);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> jobOptions(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> options;
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // The one cursor that every loop below advances; each pass of the outer loop reads one option.
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && space(text[at]))
            ++at;
        const size_t start = at;
        // A name ends at a space or at '=', so "media=A4" gives the name "media".
        while (at < text.size() && !space(text[at]) && text[at] != '=')
            ++at;
        std::string name(text.substr(start, at - start));
        // An empty name comes from an '=' after spaces, or from trailing spaces at the end.
        // Stepping past that character keeps the loop moving, and at the end the step takes at
        // past the size.
        if (name.empty()) {
            ++at;
            continue;
        }
        std::string value;
        if (at < text.size() && text[at] == '=') {
            ++at;
            // Up to the next space, or to the closing quote or brace; a backslash keeps
            // the character after it.
            char closing = 0;
            if (at < text.size() && (text[at] == '\'' || text[at] == '"' || text[at] == '{'))
                closing = text[at++] == '{' ? '}' : text[at - 1];
            // Inside quotes or braces, spaces belong to the value: title="a b\"c" gives the value
            // a b"c.
            while (at < text.size() && (closing ? text[at] != closing : !space(text[at]))) {
                if (text[at] == '\\' && at + 1 < text.size())
                    ++at;
                value += text[at++];
            }
            // Braces stay around the value, so {x y} is kept as "{x y}".
            if (closing == '}')
                value = "{" + value + "}";
            // Steps past the closing character; an unclosed quote takes the value to the end of
            // the text.
            if (closing && at < text.size())
                ++at;
        } else if (name.size() > 2 && upper(name.substr(0, 2)) == "NO") {
            name.erase(0, 2);
            value = "false";
        } else {
            value = "true";
        }
        // A repeated name replaces the earlier value in place. The first spelling and position are
        // kept: "Copies=1 copies=2" gives Copies=2.
        const auto known = std::find_if(
            options.begin(), options.end(), [&](const auto& option) { return upper(option.first) == upper(name); });
        if (known != options.end())
            known->second = std::move(value);
        else
            options.emplace_back(std::move(name), std::move(value));
    }
    return options;
}

FilterSettings filterSettings(const std::string& options)
{
    FilterSettings settings;
    settings.paper.paper = escp::localePaper();
    // Caps the job at MaxJobPages unless something later sets a different value.
    settings.paper.maxPages = MaxJobPages;
    const auto parsed = jobOptions(options);
    const auto find = [&](const char* name) {
        return std::find_if(
            parsed.begin(), parsed.end(), [&](const auto& option) { return upper(option.first) == upper(name); });
    };
    const auto value = [&](const char* name) -> std::string {
        const auto found = find(name);
        // An absent option reads as "", so every check below treats a missing value and an empty
        // value alike.
        return found == parsed.end() ? "" : found->second;
    };
    for (const auto& limit : ValueLimits) {
        // Every limit is checked, and a later overlong option overwrites the refusal of an earlier
        // one. The options after this point are still read.
        if (const std::string given = value(limit.name); given.size() > limit.longest)
            settings.refusal = std::string("the option ") + limit.name + " is " + std::to_string(given.size())
                + " characters long; no value of it is longer than " + std::to_string(limit.longest);
    }
    if (const std::string media = value("media"); !media.empty()) {
        // A media list ("A4,Auto"): the first size named.
        const auto size = mediaNamed(media.substr(0, media.find(',')));
        if (size)
            settings.paper.paper = size;
        else
            settings.warnings.push_back("media " + media + " is not a size this filter knows");
    }
    const std::string orientation = value("orientation-requested");
    const auto landscape = find("landscape");
    settings.paper.landscape
        = (landscape != parsed.end() && landscape->second != "false") || orientation == "4" || orientation == "5";
    if (const std::string pages = value("page-ranges"); !pages.empty()) {
        if (const auto ranges = escp::parsePageRanges(pages))
            settings.paper.pages = *ranges;
        else
            settings.warnings.push_back("page-ranges " + pages + " is not a list of pages");
    }
    if (const std::string codePage = value("escp-codepage"); !codePage.empty()) {
        // iconvName normalises the name: "437" and "PC437" become "CP437", and "1252" becomes
        // "WINDOWS-1252".
        const std::string name = escp::CharacterTables::iconvName(codePage);
        try {
            // The object is built only as a test and then dropped. If it throws, printer.codePage
            // keeps its default.
            platform::fs::CodePage check(name);
            settings.printer.codePage = name;
        } catch (const std::exception&) {
            settings.warnings.push_back("escp-codepage " + codePage + " is not a single-byte code page");
        }
    }
    if (const std::string pins = value("escp-pins"); !pins.empty()) {
        // "9" selects nine pins and "24" leaves printer.pins at its default; any other value
        // warns.
        if (pins == "9")
            settings.printer.pins = escp::Pins::Nine;
        else if (pins != "24")
            settings.warnings.push_back("escp-pins " + pins + " is not 24 or 9");
    }
    if (const std::string offset = value("escp-offset"); !offset.empty()) {
        // The value is split into the X and Y offsets; when it cannot be read, both stay
        // unchanged.
        if (const auto moved = escp::offsetNamed(offset)) {
            settings.paper.offsetX = moved->first;
            settings.paper.offsetY = moved->second;
        } else {
            settings.warnings.push_back("escp-offset " + offset + " is not X,Y in mm or in");
        }
    }
    if (const std::string scale = value("escp-scale"); !scale.empty()) {
        if (const auto factor = escp::scaleNamed(scale))
            settings.paper.scale = *factor;
        else
            settings.warnings.push_back("escp-scale " + scale + " is not a percentage from 10 to 400");
    }
    if (const std::string copySet = value("copy-set"); !copySet.empty()) {
        if (const auto captions = escp::copySetNamed(copySet))
            settings.paper.copySet = *captions;
        else
            settings.warnings.push_back("copy-set " + copySet + " is not gst or a list of captions");
    }
    if (const std::string place = value("copy-set-place"); !place.empty()) {
        if (const auto named = escp::captionPlaceNamed(place))
            settings.paper.captionPlace = *named;
        else
            settings.warnings.push_back("copy-set-place " + place + " is not a place such as top-right");
    }
    return settings;
}

}  // namespace vm::cups
