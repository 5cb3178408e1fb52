#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Object.h"

// File helpers that work through a file-system object, called late-bound so that a
// host's own object is honoured. Errors of the object reach the caller unchanged.
namespace vm::util {

/// The short path of the existing file named by the text of `filespec`; 53 when missing.
std::u16string ShowShortPath(automation::Object& fso, const automation::Variant& filespec);

/// The temporary folder's path, then "/TempDir/", then a fresh temporary name. Nothing
/// is created on disk.
automation::Variant TempFile(automation::Object& fso);

/// The temporary folder as a folder object (its default value is its path).
automation::Variant TempFolder(automation::Object& fso);

/// Whether the folder exists.
automation::Variant DirExists(automation::Object& fso, std::u16string_view folder);

/// Appends `text` unchanged (no line end) to an existing file; 53 when it is missing.
void Appendtxt(automation::Object& fso, std::u16string_view fileName, std::u16string_view text);

/// 255 when both files have the same last-modified time, else 0; 53 when one is missing.
uint8_t FileCompare_DateLastModified(automation::Object& fso, std::u16string_view f1, std::u16string_view f2);

}  // namespace vm::util
