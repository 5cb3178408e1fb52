#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Conversions.h"

// File names the hosts build reports and archives with.
namespace vm::util {

/// The file name of a path: everything after the last "/" or "\" (the whole path when
/// it has neither, empty when it ends with one). When `NoExtention` is 1 and the name
/// holds a ".", only the part before its first "." (so "rep.2024.txt" gives "rep").
std::u16string ParseFileName(std::u16string_view PstrFileIn, uint8_t NoExtention = 0);

/// An archive name from a moment: day, month, year, hour (0 to 23), minute and second
/// as decimal numbers without leading zeros, joined, then ".zip". Different moments
/// can give the same name (1 Nov 2025 10:05:07 and 11 Jan 2025 10:05:07 both give
/// "11120251057.zip").
std::u16string UNIQFile(const automation::DateParts& moment);

/// UNIQFile of the current local date and time.
std::u16string UNIQFile();

}  // namespace vm::util
