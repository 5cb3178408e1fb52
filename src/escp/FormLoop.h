#pragma once

#include <filesystem>
#include <functional>

#include "escp/InterpretFile.h"
#include "escp/Interpreter.h"
#include "escp/PageDevice.h"
#include "escp/Paper.h"

namespace vm::escp {

/// How many forms the data held, and how many of them were wanted and given on.
struct FormCount {
    int forms = 0;
    int given = 0;
};

/// The page loop every printed-page output shares: reads the printer data `input`
/// and gives each form that `paper` wants to `page`, in order; data without a single
/// form gives one blank form, as a printer feeds a sheet for a job with no data. Raises
/// AutomationError (13) when the data is not printer data (a picture, a PDF, an archive,
/// binary data: see sniff), before anything is given on; when it holds more forms than
/// `paper.maxPages`, before the form past the limit; and as interpretData does when
/// `input` cannot be read.
FormCount printForms(const PrinterData& input, const InterpreterOptions& printer, const PaperOptions& paper,
    const std::function<void(const Page&)>& page, const std::function<void(double)>& progress = {});

/// The printed pages of `input` on `device`: each form printForms gives on, placed on its
/// sheet as `paper` says, then finish; a device that needs a page gets a blank sheet of
/// the printer's form size when no form is wanted. Raises as printForms does, before
/// finish.
FormCount printPages(const PrinterData& input, const InterpreterOptions& printer, const PaperOptions& paper,
    PageDevice& device, const std::function<void(double)>& progress = {});

}  // namespace vm::escp
