#pragma once

#include <chrono>
#include <filesystem>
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

/// The whole file as bytes.
std::string readBytes(const std::filesystem::path& path);

/// Replaces the file's contents with `bytes` through a temporary file in the same
/// folder that is renamed over the old one: a crash or a full disk leaves either the
/// old or the new contents, never half of them. Keeps the old file's permissions.
void writeBytesAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Appends to an existing file; a missing file raises 53.
void appendBytes(const std::filesystem::path& path, std::string_view bytes);

/// Creates the file empty when it is missing (the folder must exist) and makes it
/// writable by its owner, as "archive only" does on the original platform.
void ensureFile(const std::filesystem::path& path);

/// Creates the folder (and its parents) when missing.
void ensureFolder(const std::filesystem::path& path);

bool folderExists(const std::filesystem::path& path);

/// The short form of an existing file's path: its absolute canonical path. A missing
/// file raises 53.
std::filesystem::path shortPath(const std::filesystem::path& path);

/// Last-modification time of an existing file or folder; a missing one raises 53.
std::filesystem::file_time_type lastModified(const std::filesystem::path& path);

/// A fresh temporary file name ("rad" + 5 characters + ".tmp"), not created.
std::u16string tempName();

/// The computer's host name and the logged-on user's login name.
std::u16string computerName();
std::u16string userName();

}  // namespace vm::platform::fs
