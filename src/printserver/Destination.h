#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vm::printserver {

/// Where a printer of the server sends its jobs.
enum class DestinationKind {
    Archive,  // the archive folder only
    CupsQueue,  // the rendered PDF to a CUPS queue of this machine
    IppPrinter,  // the rendered PDF to an IPP printer (ipp:// or ipps://)
    Raw,  // the job's bytes untouched to a device URI (socket://, usb://, file://) or raw to a CUPS queue
};

struct Destination {
    DestinationKind kind = DestinationKind::Archive;
    std::string target;  // the queue, the printer URI or the device URI; empty for the archive
    bool operator==(const Destination&) const = default;
};

/// One printer of the server: its name and where its jobs go.
struct PrinterEntry {
    std::string name;
    Destination destination;
};

/// "archive", "cups:QUEUE", "ipp://..." / "ipps://...", "raw:URI"; nothing, with the reason
/// in `problem`, for another text.
std::optional<Destination> parseDestination(std::string_view text, std::string& problem);

/// "NAME" or "NAME=DEST" (the destination defaults to the archive). A name is 1 to 63
/// letters, digits, '-' and '_', as it goes into the printer's URI.
std::optional<PrinterEntry> parsePrinterEntry(std::string_view text, std::string& problem);

/// The destination as parseDestination reads it.
std::string describe(const Destination& destination);

}  // namespace vm::printserver
