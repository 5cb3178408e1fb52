#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "capture/CaptureFolder.h"
#include "escp/Interpreter.h"
#include "escp/Paper.h"
#include "platform/spool/Backend.h"

// What a capture folder does with each file.
namespace vm::capture {

/// OUTDIR/NAME.pdf, as `vm003 pdf NAME -o OUTDIR/NAME.pdf` writes it; a PDF is passed on.
std::unique_ptr<JobHandler> pdfMaker(
    std::filesystem::path outputs, escp::InterpreterOptions printer, escp::PaperOptions paper);

/// One job on `destination`: the printed page as a PDF (as `vm003 print --render` sends
/// it, inside the printer's printable area) or, with `raw`, the printer data as it is
/// (as `vm003 print` sends it); a PDF goes as the PDF it is. `pages` is the page list
/// asked for, for the message when it selects none.
std::unique_ptr<JobHandler> jobSender(platform::spool::PrinterInfo destination, bool raw,
    escp::InterpreterOptions printer, escp::PaperOptions paper, std::string pages);

}  // namespace vm::capture
