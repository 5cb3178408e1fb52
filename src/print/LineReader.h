#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vm::print {

/// Reads a print file line by line as the platform's sequential text input does: a
/// line ends at CR or at CR LF, the terminator is not part of it, and a lone LF or any
/// other control byte (form feeds included) stays in the line. The last line may lack a
/// terminator; a file that ends with a terminator has no empty line after it. Reads in
/// large blocks, so the file's size does not matter. Opening raises AutomationError as
/// platform::fs::openForReading does; a failed read throws std::system_error.
class LineReader {
public:
    /// Opens `path` for reading; a folder, a device or pipe (whose reading might never
    /// end), a file beyond 2 GB or an unreadable file raises.
    explicit LineReader(const std::filesystem::path& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// The next line, valid until the next call; nothing at the end of the file.
    std::optional<std::string_view> next();
    /// Starts again at the first line.
    void rewind();

private:
    bool fill();

    int m_fd = -1;
    std::filesystem::path m_path;
    std::string m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_atEnd = false;
};

}  // namespace vm::print
