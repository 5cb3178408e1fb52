#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace vm::platform::fs {

/// The one way the component replaces a file it writes (a report, a web page, an
/// export, a workbook, settings): the contents go to a temporary file in the same
/// folder, which commit() flushes to the disk and renames over `path`. Until then `path`
/// keeps its old contents (or stays absent), and a writer destroyed without commit()
/// removes its temporary file, so a failure on the way never leaves half a file. Keeps
/// an existing file's permissions; a new file gets 0666 less the umask, as open() gives,
/// and so does its temporary file while it is written. A read-only existing file, a missing folder or a
/// failed write raise the file-system error naming `path` (70, 76, 61, ...).
class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// The temporary file, for a writer that opens the file by its name (the workbook
    /// library does): what it writes there is what commit() puts in place.
    const std::filesystem::path& stagingPath() const { return m_temp; }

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

}  // namespace vm::platform::fs
