#include "platform/spool/PrinterSettings.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "platform/spool/Backend.h"

namespace vm::platform::spool {

namespace {

struct Paper {
    int16_t number;
    std::string_view pwgName;
    std::string_view legacyName;
    PageSizeTwips portrait;
};

// The paper sizes common enough to name; twips rounded from the PWG dimensions.
constexpr Paper papers[] = {
    { 1, "na_letter_8.5x11in", "Letter", { 12240, 15840 } },
    { 3, "na_ledger_11x17in", "Tabloid", { 15840, 24480 } },
    { 5, "na_legal_8.5x14in", "Legal", { 12240, 20160 } },
    { 7, "na_executive_7.25x10.5in", "Executive", { 10440, 15120 } },
    { 8, "iso_a3_297x420mm", "A3", { 16838, 23811 } },
    { 9, "iso_a4_210x297mm", "A4", { 11906, 16838 } },
    { 11, "iso_a5_148x210mm", "A5", { 8391, 11906 } },
    { 12, "jis_b4_257x364mm", "B4", { 14570, 20636 } },
    { 13, "jis_b5_182x257mm", "B5", { 10318, 14570 } },
    { 20, "na_number-10_4.125x9.5in", "Env10", { 5940, 13680 } },
    { 27, "iso_dl_110x220mm", "EnvDL", { 6236, 12472 } },
    { 28, "iso_c5_162x229mm", "EnvC5", { 9184, 12983 } },
};

const Paper* paperOf(int16_t number)
{
    for (const auto& paper : papers) {
        if (paper.number == number)
            return &paper;
    }
    return nullptr;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<std::u16string>& chosenPrinter()
{
    thread_local std::optional<std::u16string> chosen;
    return chosen;
}

}  // namespace

PageSizeTwips pageSizeTwips(const PrinterSettings& settings)
{
    const Paper* paper = paperOf(settings.paperSize);
    const PageSizeTwips portrait = paper ? paper->portrait : paperOf(PaperA4)->portrait;
    if (settings.orientation == OrientationLandscape)
        return { portrait.height, portrait.width };
    return portrait;
}

std::string_view cupsMediaName(int16_t paperSize)
{
    const Paper* paper = paperOf(paperSize);
    return paper ? paper->pwgName : std::string_view();
}

std::optional<int16_t> paperSizeOfMedia(std::string_view media)
{
    for (const auto& paper : papers) {
        if (equalsIgnoreCase(media, paper.pwgName) || equalsIgnoreCase(media, paper.legacyName))
            return paper.number;
    }
    return std::nullopt;
}

std::u16string currentPrinter()
{
    const auto& catalogue = backend().catalogue();
    if (const auto& chosen = chosenPrinter()) {
        for (const auto& printer : catalogue.printers()) {
            if (printer.deviceName == *chosen)
                return printer.deviceName;
        }
    }
    const auto fallback = catalogue.defaultPrinter();
    return fallback ? fallback->deviceName : std::u16string();
}

bool setCurrentPrinter(std::u16string_view deviceName)
{
    for (const auto& printer : backend().catalogue().printers()) {
        if (printer.deviceName == deviceName) {
            chosenPrinter() = printer.deviceName;
            return true;
        }
    }
    return false;
}

}  // namespace vm::platform::spool
