#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/fs/AtomicFile.h"

namespace vm::reports {

/// How a report's lines become bytes.
enum class LineEncoding {
    CodePage,  // a print file: the system code page
    HtmlPage,  // a web page: UTF-8 without the control characters HTML does not allow,
               // opened by the line that declares it
};

/// Writes a report line by line, each ended by CR LF, through a buffer into an
/// AtomicFile: commit() puts the finished report in place, and a writer destroyed
/// without commit (an error on the way) leaves the old file, or none, never half of a
/// new one.
///
/// Failures raise the file errors of the platform (76 path not found, 70 permission
/// denied, also for a read-only target, 61 disk full, 75 path/file access error).
class TextReportWriter {
public:
    explicit TextReportWriter(const std::filesystem::path& target, LineEncoding encoding = LineEncoding::CodePage);

    /// Adds `text` and CR LF.
    void writeLine(std::u16string_view text);
    /// Writes out the buffer, syncs and renames the temporary file over the target.
    void commit();

private:
    void flush();

    platform::fs::AtomicFile m_file;
    LineEncoding m_encoding;
    std::string m_buffer;
};

}  // namespace vm::reports
