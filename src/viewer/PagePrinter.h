#pragma once

#include <functional>
#include <memory>
#include <string>

#include "richtext/RichText.h"

namespace vm::viewer {

/// A print job through the printer driver: each page is a rich-text box printed in its
/// fonts and colours, as on screen. What the job becomes (a CUPS job, a PDF in the
/// spool folder) is the implementation's.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    /// Prints the selection of `box` as one page of the job.
    virtual void printPage(const richtext::RichText& box) = 0;
    /// Hands the job to the spooler; a job never finished is cancelled. False, with a
    /// reason, when the printer refused it.
    virtual bool finish(std::u16string& reason) = 0;
};

/// Opens a job on the printer with this device name; null when it cannot be opened.
using PagePrinterFactory
    = std::function<std::unique_ptr<PagePrinter>(std::u16string_view printerName, std::u16string_view documentName)>;

/// The factory of the running front end; none is installed in a process without one.
void setPagePrinterFactory(PagePrinterFactory factory);
std::unique_ptr<PagePrinter> openPagePrinter(std::u16string_view printerName, std::u16string_view documentName);

}  // namespace vm::viewer
