#pragma once

#include <filesystem>
#include <functional>

#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace vm::frontend::qt {

/// Reads the printer data of `input` through the printer engine and writes each form as a
/// PNG of the paper at `dotsPerInch`, named as pdftoppm names its pages: PREFIX-1.png,
/// PREFIX-2.png, ... (PREFIX-01.png and so on from 10 pages). Each picture is written
/// under a temporary name and they get their names at the end, so a failure leaves no
/// partial set and earlier pictures as they were. Only the forms `paper` wants are drawn;
/// an empty input is one blank page. Returns the number of pages. Raises
/// AutomationError naming the file that cannot be read or written, or that holds more
/// forms than `paper.maxPages`.
int writePaperPngs(const std::filesystem::path& input, const std::filesystem::path& prefix,
    const escp::InterpreterOptions& printer, const escp::PaperOptions& paper, int dotsPerInch,
    const std::function<void(double)>& progress = {});

}  // namespace vm::frontend::qt
