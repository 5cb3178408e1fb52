#include "cups/FilterOptions.h"

#include <algorithm>
#include <cctype>
#include <cups/cups.h>
#include <regex>

#include "escp/CharacterTables.h"
#include "escp/PageRanges.h"
#include "platform/fs/CodePage.h"

namespace vm::cups {

namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// CUPS's names of sizes: "A4", "iso_a4_210x297mm", "Letter", "na_letter_8.5x11in",
// "Custom.8.5x12in" (inches unless it says mm).
std::optional<escp::PaperSize> mediaNamed(const std::string& media)
{
    const std::string name = upper(media);
    if (name.rfind("ISO_A4", 0) == 0)
        return escp::paperNamed("A4");
    if (name.rfind("NA_LETTER", 0) == 0)
        return escp::paperNamed("LETTER");
    if (name.rfind("NA_LEGAL", 0) == 0)
        return escp::paperNamed("LEGAL");
    static const std::regex custom(R"(CUSTOM\.([0-9.]+X[0-9.]+)(IN|MM)?)");
    std::smatch match;
    if (std::regex_match(name, match, custom))
        return escp::paperNamed(match[1].str() + (match[2].matched ? match[2].str() : "IN"));
    return escp::paperNamed(name);
}

}  // namespace

FilterSettings filterSettings(const std::string& options, std::string& problem)
{
    FilterSettings settings;
    settings.paper.paper = escp::localePaper();
    cups_option_t* parsed = nullptr;
    const int count = cupsParseOptions(options.c_str(), 0, &parsed);
    const auto value = [&](const char* name) -> std::string {
        const char* found = cupsGetOption(name, count, parsed);
        return found ? found : "";
    };
    if (const std::string media = value("media"); !media.empty()) {
        // A media list ("A4,Auto"): the first size named.
        const auto size = mediaNamed(media.substr(0, media.find(',')));
        if (size)
            settings.paper.paper = size;
        else
            problem = "media " + media + " is not a size this filter knows";
    }
    const std::string orientation = value("orientation-requested");
    settings.paper.landscape
        = cupsGetOption("landscape", count, parsed) != nullptr || orientation == "4" || orientation == "5";
    if (const std::string pages = value("page-ranges"); !pages.empty()) {
        if (const auto ranges = escp::parsePageRanges(pages))
            settings.paper.pages = *ranges;
        else
            problem = "page-ranges " + pages + " is not a list of pages";
    }
    if (const std::string codePage = value("escp-codepage"); !codePage.empty()) {
        const std::string name = escp::CharacterTables::iconvName(codePage);
        try {
            platform::fs::CodePage check(name);
            settings.printer.codePage = name;
        } catch (const std::exception&) {
            problem = "escp-codepage " + codePage + " is not a single-byte code page";
        }
    }
    if (const std::string pins = value("escp-pins"); !pins.empty()) {
        if (pins == "9")
            settings.printer.pins = escp::Pins::Nine;
        else if (pins != "24")
            problem = "escp-pins " + pins + " is not 24 or 9";
    }
    cupsFreeOptions(count, parsed);
    return settings;
}

}  // namespace vm::cups
