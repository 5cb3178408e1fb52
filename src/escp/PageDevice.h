#pragma once

#include "escp/Paper.h"

namespace vm::escp {

/// Where printed pages go: a PDF, pictures, a printer. The page loop (printPages) calls
/// page once for each sheet, in order, and finish once after the last; a device that is
/// not finished (the loop raised) leaves nothing behind that looks whole.
class PageDevice {
public:
    virtual ~PageDevice() = default;

    /// Whether the device is given one blank sheet when no form is wanted: a PDF has at
    /// least one page, a set of pictures may be none.
    virtual bool needsAPage() const { return false; }
    virtual void page(const SheetPage& sheet) = 0;
    virtual void finish() { }
};

}  // namespace vm::escp
