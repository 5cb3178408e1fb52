#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace vm::exporters {

/// A file written in pieces that replaces `path` only when complete: the pieces go to
/// a temporary file in the same folder, which commit() renames over `path`. Until
/// then `path` keeps its old contents (or stays absent); a writer destroyed without
/// commit() removes its temporary file. Keeps an existing file's permissions; a
/// read-only existing file, a missing folder or a failed write raise the file-system
/// error (70, 76, 61, ...).
class StagedFile {
public:
    explicit StagedFile(const std::filesystem::path& path);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    /// Writes `bytes` and asks the disk to start on what is written, so that commit() has
    /// little left to wait for.
    void write(std::string_view bytes);
    /// Flushes the contents to the disk and puts the file in place.
    void commit();

private:
    [[noreturn]] void fail();
    void startWriteback();

    std::filesystem::path m_path;
    std::filesystem::path m_temp;
    int m_fd = -1;
    off_t m_written = 0;  // bytes written so far
    off_t m_writebackFrom = 0;  // the first byte the disk has not been asked to write yet
};

}  // namespace vm::exporters
