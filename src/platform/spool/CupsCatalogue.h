#pragma once

#include "platform/spool/PrinterCatalogue.h"

namespace vm::platform::spool {

/// The queues of the CUPS server that libcups talks to (CUPS_SERVER, client.conf, else
/// the local scheduler), in the order CUPS lists them (by name); instances of a queue
/// are not printers of their own. A printer's port is its "device-uri". The default is
/// the destination CUPS marks as default (the queue of a default instance), else the
/// first printer, as a desktop always has one default while any printer exists. No
/// reachable server means no printers.
class CupsCatalogue final : public PrinterCatalogue {
public:
    std::vector<PrinterInfo> printers() const override;
    std::optional<PrinterInfo> defaultPrinter() const override;
};

}  // namespace vm::platform::spool
