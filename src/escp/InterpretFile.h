#pragma once

#include <filesystem>
#include <functional>

#include "escp/Interpreter.h"

namespace vm::escp {

/// Reads the printer data of `path` in pieces through an Interpreter, each form to `sink`
/// as it is complete; `progress` hears the share of the file read, 0 to 1. Raises
/// AutomationError naming the file when it cannot be read (see platform::fs::openForReading).
void interpretFile(const std::filesystem::path& path, const InterpreterOptions& options,
    const Interpreter::PageSink& sink, const std::function<void(double)>& progress = {});

}  // namespace vm::escp
