#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vm::reports {

/// Writes a print file line by line: each line in the system code page, ended by CR LF.
/// The lines go through a buffer into a temporary file beside the target; commit()
/// renames it over the target. Until then the target is untouched, and a writer that is
/// destroyed without commit (an error on the way) removes its temporary file, so a
/// failed report leaves either the old file or none, never half of a new one.
///
/// Failures raise the file errors of the platform (76 path not found, 70 permission
/// denied, also for a read-only target, 61 disk full, 75 path/file access error).
class TextReportWriter {
public:
    explicit TextReportWriter(std::filesystem::path target);
    ~TextReportWriter();
    TextReportWriter(const TextReportWriter&) = delete;
    TextReportWriter& operator=(const TextReportWriter&) = delete;

    /// Adds `text` and CR LF.
    void writeLine(std::u16string_view text);
    /// Writes out the buffer, syncs and renames the temporary file over the target.
    void commit();

private:
    void flush();

    std::filesystem::path m_target;
    std::string m_tempPath;
    int m_fd = -1;
    std::string m_buffer;
};

}  // namespace vm::reports
