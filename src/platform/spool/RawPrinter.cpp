#include "platform/spool/RawPrinter.h"

#include <cstdlib>

#include "automation/Text.h"
#include "platform/spool/CupsRawPrinter.h"
#include "platform/spool/SpoolDirectoryPrinter.h"

namespace vm::platform::spool {

std::unique_ptr<RawPrinter> makeRawPrinter()
{
    const char* folder = std::getenv("VM003_SPOOL_DIR");
    if (folder && *folder)
        return std::make_unique<SpoolDirectoryPrinter>(automation::fromUtf8(folder));
    return std::make_unique<CupsRawPrinter>();
}

std::optional<PrinterInfo> findPrinter(const PrinterCatalogue& catalogue, std::u16string_view name)
{
    if (name.empty())
        return std::nullopt;
    const auto printers = catalogue.printers();
    for (const auto& printer : printers) {
        if (printer.deviceName == name)
            return printer;
    }
    // The spooler of the original platform knows printer names regardless of case.
    for (const auto& printer : printers) {
        if (automation::equalsIgnoreCase(printer.deviceName, name))
            return printer;
    }
    for (const auto& printer : printers) {
        if (printer.port == name)
            return printer;
    }
    return std::nullopt;
}

}  // namespace vm::platform::spool
