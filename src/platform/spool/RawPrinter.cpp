#include "platform/spool/RawPrinter.h"

#include "automation/Text.h"

namespace vm::platform::spool {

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
