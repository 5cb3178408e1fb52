#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/Files.h"

namespace vm::platform::fs {

/// The bytes of a file, mapped read-only so that opening a large file costs no copy and
/// only the parts read are brought in. Where a file cannot be mapped (an empty file, a
/// file system without mapping) it is read into memory once instead; bytes given by a
/// caller are held the same way.
///
/// A mapped file that is cut short while mapped would make reading its lost pages fatal
/// (SIGBUS); here they read as zeros instead, and damaged() turns true. A file written
/// over in place shows the new bytes in the mapping: changedInPlace() tells. A file that
/// is replaced (saved under a new inode, or removed) leaves the mapping as it was.
class MappedFile {
public:
    /// Opens and maps `path`; errors as openForReading (53, 76, 70, 75, 7 over 2 GB).
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& path);
    /// Holds `bytes` in memory.
    static std::shared_ptr<const MappedFile> hold(std::string bytes);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view bytes() const { return { m_data, m_size }; }
    /// Bytes offset .. offset + length − 1 (cut to the file): of a mapped file read into
    /// `buffer`, so that a pass over the whole file costs what reading it costs, not a
    /// page fault a page; of bytes held, a view of them. A file cut short since gives
    /// fewer bytes.
    std::string_view read(size_t offset, size_t length, std::string& buffer) const;
    bool mapped() const { return m_slot >= 0; }
    /// The file's stamp when it was opened; none for bytes held from a caller.
    const std::optional<FileStamp>& stamp() const { return m_stamp; }
    /// Whether the file this mapping reads (not whatever its path names now) was written
    /// since it was opened: its size or modification time differs.
    bool changedInPlace() const;
    /// Whether a page of the mapping was lost because the file was cut short.
    bool damaged() const;

private:
    MappedFile() = default;

    const char* m_data = nullptr;
    size_t m_size = 0;
    int m_fd = -1;
    int m_slot = -1;  // the mapping's entry in the guard's table; -1 when not mapped
    std::string m_held;
    std::optional<FileStamp> m_stamp;
};

}  // namespace vm::platform::fs
