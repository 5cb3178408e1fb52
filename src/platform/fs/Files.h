#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// File access with the platform's error numbers: every failure is thrown as an
// AutomationError (53 file not found, 76 path not found, 70 permission denied,
// 61 disk full, 75 path/file access error).
namespace vm::platform::fs {

/// The automation error number for a system error on `path`.
int errorNumberFor(const std::error_code& error, const std::filesystem::path& path);
[[noreturn]] void raiseFor(const std::error_code& error, const std::filesystem::path& path);
/// Raises `number` with its standard text, naming `path` as the file it is about.
[[noreturn]] void raiseAbout(int number, const std::filesystem::path& path);

/// The largest file read as a whole or line by line: 2^31 - 1 bytes, the most a view
/// of the text counts.
inline constexpr uint64_t MaxReadBytes = 0x7FFF'FFFF;

/// Why an open file cannot be read as text: EISDIR for a folder, EINVAL for anything
/// else that is not a regular file (a device such as /dev/zero, a pipe, a socket), whose
/// reading might never end, EFBIG for a file beyond MaxReadBytes; 0 when it can be read.
int unreadableReason(int fd);

/// Opens an existing file for reading; raises as raiseFor() for what cannot be opened
/// and for every unreadableReason(): 75 for a folder or a device, 7 for a file too
/// large, each description naming the file. The caller closes the descriptor.
int openForReading(const std::filesystem::path& path);

/// The whole file as bytes (see openForReading for what is refused).
std::string readBytes(const std::filesystem::path& path);

/// Replaces the file's contents with `bytes` through an AtomicFile: a crash or a full
/// disk leaves either the old or the new contents, never half of them.
void writeBytesAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Appends to an existing file; a missing file raises 53.
void appendBytes(const std::filesystem::path& path, std::string_view bytes);

/// Creates the file empty when it is missing (the folder must exist) and makes it
/// writable by its owner, as "archive only" does on the original platform.
void ensureFile(const std::filesystem::path& path);

/// Creates the folder (and its parents) when missing.
void ensureFolder(const std::filesystem::path& path);

bool folderExists(const std::filesystem::path& path);

/// Makes sure `path` is a folder only its user controls: creates it (mode 0700) when
/// missing; an existing one must be a real folder (not a link) owned by the user and not
/// writable by others, else raises 75 naming it. Its parent must exist.
void ensurePrivateFolder(const std::filesystem::path& path);

/// Whether `path` is a regular file (not a link) owned by the user and not writable by
/// the group or others: a file no one else can have planted or changed.
bool isOwnFile(const std::filesystem::path& path);

/// The short form of an existing file's path: its absolute canonical path. A missing
/// file raises 53.
std::filesystem::path shortPath(const std::filesystem::path& path);

/// What tells whether a file changed since it was read: its identity, size and last
/// modification to the nanosecond.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file `path` names now; none when it cannot be looked at.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);
/// The stamp of the open file `fd`, wherever its path now leads; none when it cannot be
/// looked at.
std::optional<FileStamp> fileStamp(int fd);

/// Last-modification time of an existing file or folder; a missing one raises 53.
std::filesystem::file_time_type lastModified(const std::filesystem::path& path);

/// A fresh temporary file name ("rad" + 5 characters + ".tmp"), not created.
std::u16string tempName();

/// The computer's host name and the logged-on user's login name.
std::u16string computerName();
std::u16string userName();

}  // namespace vm::platform::fs
