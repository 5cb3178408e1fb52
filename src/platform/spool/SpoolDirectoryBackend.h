#pragma once

#include <filesystem>

#include "platform/spool/Backend.h"

namespace vm::platform::spool {

/// The printers of a spool directory: each sub-folder of `folder` is a printer, in name
/// order; `.default` names the default printer (else the first); a printer's port is
/// the text of its `.port` file, else "spool:" + its name.
class SpoolDirectoryCatalogue final : public PrinterCatalogue {
public:
    explicit SpoolDirectoryCatalogue(std::filesystem::path folder)
        : m_folder(std::move(folder))
    { }
    std::vector<PrinterInfo> printers() const override;
    std::optional<PrinterInfo> defaultPrinter() const override;

private:
    std::filesystem::path m_folder;
};

/// A spool directory in place of CUPS (tests, machines without a print server): the
/// printers of SpoolDirectoryCatalogue; raw jobs become job-NNNN.raw beside their
/// job-NNNN.json in the printer's folder (SpoolDirectoryPrinter), driver jobs
/// job-NNNN.pdf. A printer's defaults are its folder's ".settings" file, lines
/// "key=value" with the keys orientation, paper and duplex (Windows numbers); a missing
/// file or key, or a value that is not a number in range, reads as the default.
class SpoolDirectoryBackend final : public Backend {
public:
    explicit SpoolDirectoryBackend(std::filesystem::path folder)
        : m_folder(folder)
        , m_catalogue(std::move(folder))
    { }

    const PrinterCatalogue& catalogue() const override { return m_catalogue; }
    std::unique_ptr<RawPrinter> rawPrinter() const override;
    std::optional<PrinterSettings> readSettings(std::u16string_view deviceName) const override;
    SpoolStatus writeSettings(std::u16string_view deviceName, const PrinterSettings& settings) const override;
    DriverTarget driverTarget(const PrinterInfo& printer) const override;
    /// The printer folder's ".margins" file: left, top, right and bottom in millimetres.
    std::optional<PrintableMargins> printableMargins(const PrinterInfo& printer) const override;

private:
    std::filesystem::path m_folder;
    SpoolDirectoryCatalogue m_catalogue;
};

}  // namespace vm::platform::spool
