#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vm::platform::spool {

/// An installed printer: its device name and its port.
struct PrinterInfo {
    std::u16string deviceName;
    std::u16string port;
};

/// The installed printers in the system's order, and the default one.
class PrinterCatalogue {
public:
    virtual ~PrinterCatalogue() = default;
    virtual std::vector<PrinterInfo> printers() const = 0;
    virtual std::optional<PrinterInfo> defaultPrinter() const = 0;
};

}  // namespace vm::platform::spool
