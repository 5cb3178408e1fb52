#include "platform/spool/SpoolDirectoryBackend.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/SpoolDirectoryPrinter.h"

namespace vm::platform::spool {

namespace stdfs = std::filesystem;

namespace {

std::string firstLine(const stdfs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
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

// The folder of an installed printer only, so that no name reaches outside the spool.
std::optional<stdfs::path> spoolPrinterFolder(const stdfs::path& spool, std::u16string_view deviceName)
{
    for (const auto& printer : SpoolDirectoryCatalogue(spool).printers()) {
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

SpoolStatus writeSpoolSettings(const stdfs::path& printerFolder, const PrinterSettings& settings)
{
    const std::string text = "orientation=" + std::to_string(settings.orientation) + "\n"
        + "paper=" + std::to_string(settings.paperSize) + "\n" + "duplex=" + std::to_string(settings.duplex) + "\n";
    try {
        fs::writeBytesAtomically(printerFolder / ".settings", text);
    } catch (const std::exception& error) {
        // The atomic write leaves the old file in place.
        return SpoolStatus::failed("cannot write " + (printerFolder / ".settings").string() + ": " + error.what());
    }
    return SpoolStatus::done();
}

}  // namespace

std::vector<PrinterInfo> SpoolDirectoryCatalogue::printers() const
{
    const stdfs::path& folder = m_folder;
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(folder, error)) {
        if (entry.is_directory(error))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<PrinterInfo> result;
    for (const auto& name : names) {
        const std::string port = firstLine(folder / name / ".port");
        result.push_back({ automation::fromUtf8(name), automation::fromUtf8(port.empty() ? "spool:" + name : port) });
    }
    return result;
}

std::optional<PrinterInfo> SpoolDirectoryCatalogue::defaultPrinter() const
{
    const auto all = printers();
    if (all.empty())
        return std::nullopt;
    const std::u16string named = automation::fromUtf8(firstLine(m_folder / ".default"));
    for (const auto& printer : all) {
        if (printer.deviceName == named)
            return printer;
    }
    return all.front();
}

std::unique_ptr<RawPrinter> SpoolDirectoryBackend::rawPrinter() const
{
    return std::make_unique<SpoolDirectoryPrinter>(m_folder);
}

std::optional<PrinterSettings> SpoolDirectoryBackend::readSettings(std::u16string_view deviceName) const
{
    const auto folder = spoolPrinterFolder(m_folder, deviceName);
    return folder ? readSpoolSettings(*folder) : std::nullopt;
}

SpoolStatus SpoolDirectoryBackend::writeSettings(std::u16string_view deviceName, const PrinterSettings& settings) const
{
    const auto folder = spoolPrinterFolder(m_folder, deviceName);
    if (!folder)
        return SpoolStatus::failed("no printer named " + automation::toUtf8(deviceName));
    return writeSpoolSettings(*folder, settings);
}

DriverTarget SpoolDirectoryBackend::driverTarget(const PrinterInfo& printer) const
{
    return { printer.deviceName, m_folder / fs::toPath(printer.deviceName) };
}

std::optional<PrintableMargins> SpoolDirectoryBackend::printableMargins(const PrinterInfo& printer) const
{
    const auto folder = spoolPrinterFolder(m_folder, printer.deviceName);
    if (!folder)
        return std::nullopt;
    std::ifstream in(*folder / ".margins");
    PrintableMargins margins;
    if (!(in >> margins.left >> margins.top >> margins.right >> margins.bottom))
        return std::nullopt;
    return margins;
}

}  // namespace vm::platform::spool
