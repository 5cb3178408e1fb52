#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// INI files on disk, in the system's code page. Every call opens, reads or rewrites and
// closes the file at once; nothing is cached. The text rules are those of IniText.h.
//
// Before anything else each routine makes sure the file exists: a missing file is
// created empty and a read-only file is made writable. File-system failures are raised
// as AutomationError: 76 when the folder does not exist, 70 when access is denied,
// 75 when the path is a folder, 61 when the disk is full.
namespace vm::platform::store {

/// The value of `Variable` in section `KEY` of the INI file `iniPath` (a DOS path such
/// as "c:\temp1\x.ini", mapped under the root, or a POSIX path), or `DefultVal`.
std::u16string ReadIniValue(
    std::u16string_view iniPath, std::u16string_view KEY, std::u16string_view Variable, std::u16string_view DefultVal);

/// Sets `PutVariable` in section `PutKey` of the INI file `iniPath` to `PutValue`. The
/// new contents replace the old through a temporary file renamed over it, so a crash or
/// a full disk leaves the old contents whole.
void WriteIniValue(std::u16string_view iniPath, std::u16string_view PutKey, std::u16string_view PutVariable,
    std::u16string_view PutValue);

/// The same two routines for a file already placed on this file system.
std::u16string readIniValueAt(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
    std::u16string_view defaultValue);
void writeIniValueAt(
    const std::filesystem::path& file, std::u16string_view section, std::u16string_view key, std::u16string_view value);

}  // namespace vm::platform::store
