#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "escp/Interpreter.h"

namespace vm::escp {

/// Printer data to read: a file by its path, or a descriptor already open (standard
/// input, a pipe), read to its end and left open; `path` then only names it in messages.
struct PrinterData {
    std::filesystem::path path;
    int descriptor = -1;
};

/// Reads the printer data in pieces through an Interpreter, each form to `sink` as it is
/// complete; `progress` hears the share of a file read, 0 to 1 (a descriptor's size is
/// unknown: it hears nothing). Raises AutomationError naming the data when it cannot be
/// read (see platform::fs::openForReading).
/// `head`, when given, hears the first bytes (up to SniffBytes, fewer when the data is
/// shorter or a pipe gives fewer at once) before they are read, and may raise to refuse them.
void interpretData(const PrinterData& data, const InterpreterOptions& options, const Interpreter::PageSink& sink,
    const std::function<void(double)>& progress = {}, const std::function<void(std::string_view)>& head = {});

/// interpretData of the file `path`.
void interpretFile(const std::filesystem::path& path, const InterpreterOptions& options,
    const Interpreter::PageSink& sink, const std::function<void(double)>& progress = {});

}  // namespace vm::escp
