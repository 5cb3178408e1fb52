#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vm::escp {

/// What a file handed to the printed-page paths holds, told from its first bytes.
enum class DataKind {
    PrinterData,  // text and ESC/P commands: what a character-mode program prints
    Empty,
    Pdf,  // a PDF already: printed as it is
    Other,  // a picture, an archive, an office document, a program, binary data
};

struct Sniffed {
    DataKind kind = DataKind::PrinterData;
    std::string what;  // for Other: what it looks like ("a PNG picture", "binary data")
};

/// How many first bytes sniff() needs to see.
inline constexpr size_t SniffBytes = 4096;

/// Tells the kind of data from its first bytes (up to SniffBytes; all of a shorter file).
/// Known magic numbers say what a file is; without one, data with no ESC in its first
/// bytes and many bytes that neither text nor a printer's control codes use is binary.
Sniffed sniff(std::string_view head);

/// sniff() of the first bytes of the file `path`; raises as platform::fs::openForReading
/// when it cannot be read.
Sniffed sniffFile(const std::filesystem::path& path);

/// The message that refuses a file that is not printer data, naming it.
std::string notPrinterData(const std::filesystem::path& path, const Sniffed& sniffed);

}  // namespace vm::escp
