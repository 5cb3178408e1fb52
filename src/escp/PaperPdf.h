#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "escp/InterpretFile.h"
#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace vm::escp {

/// Reads the printer data of `input` and writes each form as one page of a PDF at
/// `output`, streaming (pages are not kept): text in Liberation Mono, embedded as subsets
/// with each character's Unicode value so the text can be searched and copied; bit
/// images as 1-bit lossless images at their own resolution; the paper's overlay under
/// every page (a PNG stretched over the sheet, a PDF's first page scaled down to fit it).
/// The PDF goes to a temporary
/// file renamed over `output` at the end, so a failure leaves an earlier file as it was.
/// `progress` hears the share of the input read, 0 to 1. Only the forms `paper` wants are
/// written, each once for each caption of `paper.copySet` (the page labels naming the
/// copy); returns the number of pages written. An empty input is one blank page (1, or one
/// for each caption), and forms of which none is wanted give a blank page and 0. Raises AutomationError naming the file
/// when the input or the overlay cannot be read or the output cannot be written, and
/// when the input holds more forms than `paper.maxPages`.
int writePaperPdf(const std::filesystem::path& input, const std::filesystem::path& output,
    const InterpreterOptions& printer, const PaperOptions& paper, const std::function<void(double)>& progress = {});

/// writePaperPdf's PDF, handed to `output` as it is made instead of written to a file
/// (standard output, memory); the data may come from a descriptor. Raises as
/// writePaperPdf, and PdfError when the PDF cannot be made.
int streamPaperPdf(const PrinterData& input, const std::function<void(std::string_view)>& output,
    const InterpreterOptions& printer, const PaperOptions& paper, const std::function<void(double)>& progress = {});

/// The printed page of `input` as the PDF `pdf`, on the locale's paper.
int savePaperPdf(
    const std::filesystem::path& input, const std::filesystem::path& pdf, const InterpreterOptions& printer = {});

}  // namespace vm::escp
