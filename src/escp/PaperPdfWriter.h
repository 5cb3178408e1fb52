#pragma once

#include <filesystem>
#include <functional>

#include "escp/Interpreter.h"

namespace vm::escp {

/// Writes the printed page of printer data to a PDF (one page per form) and returns the
/// number of pages; raises AutomationError naming the file that cannot be read or written.
using PaperPdfWriter = std::function<int(
    const std::filesystem::path& input, const std::filesystem::path& pdf, const InterpreterOptions& printer)>;

/// The painter of the running front end; none is installed in a process without one.
void setPaperPdfWriter(PaperPdfWriter writer);

/// The printed page of `input` as the PDF `pdf`, on the user's paper, through the
/// installed writer; raises AutomationError 440 when there is none.
int savePaperPdf(
    const std::filesystem::path& input, const std::filesystem::path& pdf, const InterpreterOptions& printer = {});

}  // namespace vm::escp
