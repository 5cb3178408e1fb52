#pragma once

#include <filesystem>
#include <string_view>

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

    void write(std::string_view bytes);
    /// Flushes the contents to the disk and puts the file in place.
    void commit();

private:
    [[noreturn]] void fail();

    std::filesystem::path m_path;
    std::filesystem::path m_temp;
    int m_fd = -1;
};

}  // namespace vm::exporters
