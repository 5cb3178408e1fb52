#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vm::platform::fs {

/// The first place in from .. end − 1 of `bytes` holding `a` or `b`; `end` when there is
/// none. Sixteen bytes are compared at once, as memchr does for one byte, so that line
/// ends or either case of a letter are found in a large file at the speed of reading it.
inline size_t nextOfEither(const unsigned char* bytes, size_t from, size_t end, unsigned char a, unsigned char b)
{
    using Block = unsigned char __attribute__((vector_size(16)));
    size_t at = from;
    for (; at + 16 <= end; at += 16) {
        Block block;
        std::memcpy(&block, bytes + at, 16);
        const auto hits = (block == a) | (block == b);
        uint64_t halves[2];
        std::memcpy(halves, &hits, 16);
        // Each hit is a byte of ones; the lowest one is the first, the machine being
        // little-endian.
        if (halves[0] != 0)
            return at + static_cast<size_t>(__builtin_ctzll(halves[0])) / 8;
        if (halves[1] != 0)
            return at + 8 + static_cast<size_t>(__builtin_ctzll(halves[1])) / 8;
    }
    for (; at < end; ++at)
        if (bytes[at] == a || bytes[at] == b)
            return at;
    return end;
}

}  // namespace vm::platform::fs
