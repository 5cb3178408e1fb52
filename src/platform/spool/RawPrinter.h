#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spool/PrinterCatalogue.h"
#include "platform/spool/SpoolStatus.h"

namespace vm::platform::spool {

/// One raw print job on one printer, in the spooler's order: open, startDoc, startPage,
/// write as often as needed, endPage, endDoc, close. The bytes reach the printer
/// unchanged. A job is all or nothing: it is handed to the printer only by a successful
/// endDoc; a job that fails on the way, or that is closed (or destroyed) before endDoc,
/// is cancelled and nothing of it is printed. Each step answers with its SpoolStatus;
/// after a failure every later step fails with the same reason until close.
class RawPrinter {
public:
    virtual ~RawPrinter() = default;

    /// Opens the printer named `printerName`: a device name (exact, else ignoring
    /// letter case), else the port of an installed printer. Fails when there is none.
    virtual SpoolStatus open(std::u16string_view printerName) = 0;
    /// Starts the job; `documentName` is what the queue shows for it.
    virtual SpoolStatus startDoc(std::u16string_view documentName) = 0;
    virtual SpoolStatus startPage() = 0;
    /// Sends `bytes` as they are.
    virtual SpoolStatus write(std::string_view bytes) = 0;
    virtual SpoolStatus endPage() = 0;
    /// Hands the whole job to the printer.
    virtual SpoolStatus endDoc() = 0;
    /// Closes the printer, cancelling a job that was started and not ended.
    virtual void close() = 0;
};

/// The installed printer that `name` names in `catalogue`: the device name as given,
/// else the device name ignoring letter case, else the first printer with that port.
std::optional<PrinterInfo> findPrinter(const PrinterCatalogue& catalogue, std::u16string_view name);

}  // namespace vm::platform::spool
