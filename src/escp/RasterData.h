#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vm::escp {

/// Unpacks `wanted` bytes of run-length data (the printer's compression 1, TIFF's
/// PackBits): a counter of 0 to 127 is followed by that many bytes and one more, as they
/// are; one of 128 to 255 by one byte printed 257 minus the counter times. Appends them to
/// `out` and returns the bytes of `data` read; 0 when `data` ends first. A run past
/// `wanted` is cut there.
size_t unpackBits(std::string_view data, size_t wanted, std::vector<uint8_t>& out);

/// Unpacks all of `data` the same way (a TIFF line of known length), appending to `out`.
void unpackAll(std::string_view data, std::vector<uint8_t>& out);

}  // namespace vm::escp
