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

/// The spool-directory backend: each sub-folder of `folder` is a printer, in name
/// order; `.default` names the default printer (else the first); a printer's port is
/// the text of its `.port` file, else "spool:" + its name.
class SpoolDirectoryCatalogue : public PrinterCatalogue {
public:
    explicit SpoolDirectoryCatalogue(std::u16string folder) : m_folder(std::move(folder)) { }
    std::vector<PrinterInfo> printers() const override;
    std::optional<PrinterInfo> defaultPrinter() const override;

private:
    std::u16string m_folder;
};

/// The catalogue of this machine: the spool directory named by VM003_SPOOL_DIR when it
/// is set, otherwise CUPS (CupsCatalogue).
const PrinterCatalogue& printerCatalogue();

}  // namespace vm::platform::spool
