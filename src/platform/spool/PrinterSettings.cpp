#include "platform/spool/PrinterSettings.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <cups/cups.h>

#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/PrinterCatalogue.h"

namespace vm::platform::spool {

namespace stdfs = std::filesystem;

namespace {

struct Paper {
    int16_t number;
    std::string_view pwgName;
    std::string_view legacyName;
    PageSizeTwips portrait;
};

// The paper sizes common enough to name; twips rounded from the PWG dimensions.
constexpr Paper papers[] = {
    {1, "na_letter_8.5x11in", "Letter", {12240, 15840}},
    {3, "na_ledger_11x17in", "Tabloid", {15840, 24480}},
    {5, "na_legal_8.5x14in", "Legal", {12240, 20160}},
    {7, "na_executive_7.25x10.5in", "Executive", {10440, 15120}},
    {8, "iso_a3_297x420mm", "A3", {16838, 23811}},
    {9, "iso_a4_210x297mm", "A4", {11906, 16838}},
    {11, "iso_a5_148x210mm", "A5", {8391, 11906}},
    {12, "jis_b4_257x364mm", "B4", {14570, 20636}},
    {13, "jis_b5_182x257mm", "B5", {10318, 14570}},
    {20, "na_number-10_4.125x9.5in", "Env10", {5940, 13680}},
    {27, "iso_dl_110x220mm", "EnvDL", {6236, 12472}},
    {28, "iso_c5_162x229mm", "EnvC5", {9184, 12983}},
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

std::optional<int> numberOf(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The spool directory when it replaces CUPS.
std::optional<stdfs::path> spoolFolder()
{
    const char* folder = std::getenv("VM003_SPOOL_DIR");
    if (!folder || !*folder)
        return std::nullopt;
    return stdfs::path(folder);
}

// --- spool directory: <printer folder>/.settings ---

// The folder of an installed printer only, so that no name reaches outside the spool.
std::optional<stdfs::path> spoolPrinterFolder(const stdfs::path& spool, std::u16string_view deviceName)
{
    for (const auto& printer : SpoolDirectoryCatalogue(fs::fromPath(spool)).printers()) {
        if (printer.deviceName == deviceName)
            return spool / fs::toPath(deviceName);
    }
    return std::nullopt;
}

void applySetting(PrinterSettings& settings, std::string_view key, std::string_view text)
{
    const auto value = numberOf(text);
    if (!value)
        return;
    if (key == "orientation" && (*value == OrientationPortrait || *value == OrientationLandscape))
        settings.orientation = static_cast<int16_t>(*value);
    else if (key == "paper" && *value > 0 && *value <= INT16_MAX)
        settings.paperSize = static_cast<int16_t>(*value);
    else if (key == "duplex" && *value >= DuplexSimplex && *value <= DuplexHorizontal)
        settings.duplex = static_cast<int16_t>(*value);
}

std::optional<PrinterSettings> readSpoolSettings(const stdfs::path& printerFolder)
{
    const stdfs::path file = printerFolder / ".settings";
    PrinterSettings settings;
    std::error_code error;
    const auto status = stdfs::status(file, error);
    if (status.type() == stdfs::file_type::not_found)
        return settings;
    if (status.type() != stdfs::file_type::regular)
        return std::nullopt;
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            applySetting(settings, trimmed(std::string_view(line).substr(0, equals)),
                         trimmed(std::string_view(line).substr(equals + 1)));
    }
    if (in.bad())
        return std::nullopt;
    return settings;
}

bool writeSpoolSettings(const stdfs::path& printerFolder, const PrinterSettings& settings)
{
    const std::string text = "orientation=" + std::to_string(settings.orientation) + "\n"
                             + "paper=" + std::to_string(settings.paperSize) + "\n"
                             + "duplex=" + std::to_string(settings.duplex) + "\n";
    try {
        fs::writeBytesAtomically(printerFolder / ".settings", text);
    } catch (...) {
        // Any failure leaves the old file in place, which is all the caller needs to know.
        return false;
    }
    return true;
}

// --- CUPS: the destination's options, else the queue's defaults ---

int16_t orientationOf(std::string_view value)
{
    // IPP orientation-requested: 4 landscape, 5 reverse-landscape; as a number or keyword.
    if (value == "4" || value == "5" || value == "landscape" || value == "reverse-landscape")
        return OrientationLandscape;
    return OrientationPortrait;
}

int16_t duplexOf(std::string_view sides)
{
    if (sides == "two-sided-long-edge")
        return DuplexVertical;
    if (sides == "two-sided-short-edge")
        return DuplexHorizontal;
    return DuplexSimplex;
}

std::string_view sidesOf(int16_t duplex)
{
    switch (duplex) {
    case DuplexVertical: return "two-sided-long-edge";
    case DuplexHorizontal: return "two-sided-short-edge";
    default: return "one-sided";
    }
}

class CupsDestination {
public:
    explicit CupsDestination(const std::string& name) : m_dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr)) { }
    ~CupsDestination()
    {
        if (m_info)
            cupsFreeDestInfo(m_info);
        if (m_dest)
            cupsFreeDests(1, m_dest);
    }
    CupsDestination(const CupsDestination&) = delete;
    CupsDestination& operator=(const CupsDestination&) = delete;

    bool found() const { return m_dest != nullptr; }

    // The user's option, else the queue's "-default" attribute as text; empty for neither.
    std::string value(const char* option)
    {
        if (const char* given = cupsGetOption(option, m_dest->num_options, m_dest->options))
            return given;
        if (!m_info)
            m_info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, m_dest);
        if (!m_info)
            return {};
        ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, m_dest, m_info, option);
        if (!attribute)
            return {};
        char text[256];
        ippAttributeString(attribute, text, sizeof text);
        return text;
    }

    bool has(const char* option) const { return cupsGetOption(option, m_dest->num_options, m_dest->options) != nullptr; }

private:
    cups_dest_t* m_dest;
    cups_dinfo_t* m_info = nullptr;
};

std::optional<PrinterSettings> readCupsSettings(const std::string& name)
{
    CupsDestination dest(name);
    if (!dest.found())
        return std::nullopt;
    PrinterSettings settings;
    // "lp -o landscape" keeps the older boolean option, which counts when no number is given.
    const std::string orientation = dest.value("orientation-requested");
    settings.orientation = orientation.empty() && dest.has("landscape") ? OrientationLandscape
                                                                        : orientationOf(orientation);
    // A media option may carry a source or type after a comma ("A4,Tray1").
    const std::string media = dest.value("media");
    settings.paperSize = paperSizeOfMedia(std::string_view(media).substr(0, media.find(','))).value_or(PaperA4);
    settings.duplex = duplexOf(dest.value("sides"));
    return settings;
}

bool writeCupsSettings(const std::string& name, const PrinterSettings& settings)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t* dest = cupsGetDest(name.c_str(), nullptr, count, dests);
    bool stored = false;
    if (dest) {
        auto set = [dest](const char* option, std::string_view value) {
            dest->num_options = cupsAddOption(option, std::string(value).c_str(), dest->num_options, &dest->options);
        };
        dest->num_options = cupsRemoveOption("landscape", dest->num_options, &dest->options);
        set("orientation-requested", settings.orientation == OrientationLandscape ? "4" : "3");
        if (const Paper* paper = paperOf(settings.paperSize))
            set("media", paper->pwgName);
        set("sides", sidesOf(settings.duplex));
        stored = cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests) == 0;
    }
    cupsFreeDests(count, dests);
    return stored;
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
        return {portrait.height, portrait.width};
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
    const auto& catalogue = printerCatalogue();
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
    for (const auto& printer : printerCatalogue().printers()) {
        if (printer.deviceName == deviceName) {
            chosenPrinter() = printer.deviceName;
            return true;
        }
    }
    return false;
}

std::optional<PrinterSettings> readPrinterSettings(std::u16string_view deviceName)
{
    if (deviceName.empty())
        return std::nullopt;
    if (const auto spool = spoolFolder()) {
        const auto folder = spoolPrinterFolder(*spool, deviceName);
        return folder ? readSpoolSettings(*folder) : std::nullopt;
    }
    return readCupsSettings(automation::toUtf8(deviceName));
}

bool writePrinterSettings(std::u16string_view deviceName, const PrinterSettings& settings)
{
    if (deviceName.empty())
        return false;
    if (const auto spool = spoolFolder()) {
        const auto folder = spoolPrinterFolder(*spool, deviceName);
        return folder && writeSpoolSettings(*folder, settings);
    }
    return writeCupsSettings(automation::toUtf8(deviceName), settings);
}

}  // namespace vm::platform::spool
