#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spool/PrinterCatalogue.h"

namespace vm::platform::spool {

/// One raw print job on one printer, in the spooler's order: open, startDoc, startPage,
/// write as often as needed, endPage, endDoc, close. The bytes reach the printer
/// unchanged. A job is all or nothing: it is handed to the printer only by a successful
/// endDoc; a job that fails on the way, or that is closed (or destroyed) before endDoc,
/// is cancelled and nothing of it is printed. After a failure every later call fails
/// until close; lastError() says what went wrong.
class RawPrinter {
public:
    virtual ~RawPrinter() = default;

    /// Opens the printer named `printerName`: a device name (exact, else ignoring
    /// letter case), else the port of an installed printer. False when there is none.
    virtual bool open(std::u16string_view printerName) = 0;
    /// Starts the job; `documentName` is what the queue shows for it.
    virtual bool startDoc(std::u16string_view documentName) = 0;
    virtual bool startPage() = 0;
    /// Sends `bytes` as they are.
    virtual bool write(std::string_view bytes) = 0;
    virtual bool endPage() = 0;
    /// Hands the whole job to the printer.
    virtual bool endDoc() = 0;
    /// Closes the printer, cancelling a job that was started and not ended.
    virtual void close() = 0;

    /// Why the last call that failed failed (UTF-8, for messages); empty when none did.
    virtual std::string lastError() const = 0;
};

/// The raw printer of this machine: the spool directory named by VM003_SPOOL_DIR when
/// it is set, otherwise CUPS.
std::unique_ptr<RawPrinter> makeRawPrinter();

/// The installed printer that `name` names in `catalogue`: the device name as given,
/// else the device name ignoring letter case, else the first printer with that port.
std::optional<PrinterInfo> findPrinter(const PrinterCatalogue& catalogue, std::u16string_view name);

}  // namespace vm::platform::spool
