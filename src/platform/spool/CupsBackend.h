#pragma once

#include "platform/spool/Backend.h"
#include "platform/spool/CupsCatalogue.h"

namespace vm::platform::spool {

/// The machine's CUPS: its queues (CupsCatalogue), raw jobs (CupsRawPrinter), and the
/// printers' defaults as this user sees them: the destination's options
/// ("orientation-requested" 3 or 4, "media", "sides"), else the queue's "-default"
/// attributes. Writing stores them as the user's own defaults of the destination
/// (cupsSetDests2, what `lpoptions -p` does: ~/.cups/lpoptions, or the system-wide
/// lpoptions for root), which needs no administrative rights on the server and leaves
/// other users' defaults alone; a paper number not known here keeps the queue's media.
/// Driver jobs go to the queue itself.
class CupsBackend final : public Backend {
public:
    const PrinterCatalogue& catalogue() const override { return m_catalogue; }
    std::unique_ptr<RawPrinter> rawPrinter() const override;
    std::optional<PrinterSettings> readSettings(std::u16string_view deviceName) const override;
    SpoolStatus writeSettings(std::u16string_view deviceName, const PrinterSettings& settings) const override;
    DriverTarget driverTarget(const PrinterInfo& printer) const override
    {
        return { printer.deviceName, std::nullopt };
    }
    /// The margins of the queue's default media (IPP media-*-margin; a PPD's ImageableArea).
    std::optional<PrintableMargins> printableMargins(const PrinterInfo& printer) const override;

private:
    CupsCatalogue m_catalogue;
};

}  // namespace vm::platform::spool
