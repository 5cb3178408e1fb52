#pragma once

#include <cstdint>

namespace vm::richtext {

/// Attributes of one character of the rich-text model. `color` is a 24-bit colour
/// (red + 256 × green + 65536 × blue); `size` is in points.
struct CharFormat {
    int32_t color = 0;
    bool bold = false;
    bool underline = false;
    double size = 11.25;
    bool operator==(const CharFormat&) const = default;
};

/// A stretch of characters with one format: `start` is 0-based, both in UTF-16 units.
struct Run {
    int32_t start;
    int32_t length;
    CharFormat format;
    bool operator==(const Run&) const = default;
};

}  // namespace vm::richtext
