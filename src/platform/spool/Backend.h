#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spool/PrinterCatalogue.h"
#include "platform/spool/PrinterSettings.h"
#include "platform/spool/RawPrinter.h"
#include "platform/spool/SpoolStatus.h"

namespace vm::platform::spool {

/// Where a job printed through the printer driver goes: the CUPS queue of that name,
/// or, for the spool directory, a PDF published as a job in the printer's folder.
struct DriverTarget {
    std::u16string queue;  // the printer's device name
    std::optional<std::filesystem::path> pdfFolder;  // set: write a PDF job there
};

/// The edges of a printer's paper that it cannot print on, in millimetres.
struct PrintableMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const PrintableMargins&) const = default;
};

/// The spooler the component prints through: the printers, raw jobs, the printers'
/// stored defaults and the target of driver jobs. CupsBackend (the machine's CUPS) and
/// SpoolDirectoryBackend (each sub-folder of a folder is a printer) stand side by side;
/// backend() chooses between them.
class Backend {
public:
    virtual ~Backend() = default;

    virtual const PrinterCatalogue& catalogue() const = 0;
    /// A new raw printer of this backend, not yet open.
    virtual std::unique_ptr<RawPrinter> rawPrinter() const = 0;
    /// The stored defaults of the installed printer `deviceName`; nullopt when they
    /// cannot be read (no such printer, an unreadable store, no reachable server).
    virtual std::optional<PrinterSettings> readSettings(std::u16string_view deviceName) const = 0;
    /// Stores `settings` as the defaults of `deviceName`; on failure the stored
    /// defaults stay as they were.
    virtual SpoolStatus writeSettings(std::u16string_view deviceName, const PrinterSettings& settings) const = 0;
    /// Where a driver job for the installed printer `printer` goes.
    virtual DriverTarget driverTarget(const PrinterInfo& printer) const = 0;
    /// The margins of its default paper that `printer` cannot print on; nullopt when it
    /// does not tell them.
    virtual std::optional<PrintableMargins> printableMargins(const PrinterInfo& printer) const = 0;
};

/// The backend of this process: the spool directory named by VM003_SPOOL_DIR when it is
/// set and not empty, else CUPS. Made once per value of the variable (tests change it).
const Backend& backend();

}  // namespace vm::platform::spool
