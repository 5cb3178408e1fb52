#include "platform/spool/PrinterCatalogue.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "platform/spool/CupsCatalogue.h"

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

}  // namespace

std::vector<PrinterInfo> SpoolDirectoryCatalogue::printers() const
{
    const stdfs::path folder = fs::toPath(m_folder);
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
        result.push_back({automation::fromUtf8(name), automation::fromUtf8(port.empty() ? "spool:" + name : port)});
    }
    return result;
}

std::optional<PrinterInfo> SpoolDirectoryCatalogue::defaultPrinter() const
{
    const auto all = printers();
    if (all.empty())
        return std::nullopt;
    const std::u16string named = automation::fromUtf8(firstLine(fs::toPath(m_folder) / ".default"));
    for (const auto& printer : all) {
        if (printer.deviceName == named)
            return printer;
    }
    return all.front();
}

const PrinterCatalogue& printerCatalogue()
{
    thread_local std::unique_ptr<PrinterCatalogue> catalogue;
    thread_local std::string forFolder;
    const char* folder = std::getenv("VM003_SPOOL_DIR");
    const std::string wanted = folder ? folder : "";
    if (!catalogue || wanted != forFolder) {
        forFolder = wanted;
        if (wanted.empty())
            catalogue = std::make_unique<CupsCatalogue>();
        else
            catalogue = std::make_unique<SpoolDirectoryCatalogue>(automation::fromUtf8(wanted));
    }
    return *catalogue;
}

}  // namespace vm::platform::spool
