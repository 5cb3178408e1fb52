#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a printer puts on paper, as the interpreter lays it out: one page per form, in
// units of 1/360 inch from the form's top left corner.
namespace vm::escp {

inline constexpr int32_t UnitsPerInch = 360;

/// How a run of text is printed.
struct TextStyle {
    bool bold = false;  // emphasized
    bool doubleStrike = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    bool overscore = false;
    bool doubleWidth = false;
    bool doubleHeight = false;
    bool superscript = false;
    bool subscript = false;
    bool proportional = false;
    bool operator==(const TextStyle&) const = default;
};

/// Characters printed one after another on one line, each `advance` units wide.
struct TextRun {
    int32_t x = 0;  // left edge of the first character
    int32_t y = 0;  // top of the character cell (the print head's top pin)
    std::u16string text;
    int32_t advance = 36;  // per character, spacing included (10 cpi: 36)
    int32_t height = 60;  // of the character cell (1/6 inch; doubled for double height)
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

/// A bit image: `columns` columns of `rows` dots, one bit per dot, row by row, each row
/// padded to whole bytes, most significant bit leftmost; a set bit is a printed dot.
struct BitImage {
    int32_t x = 0;
    int32_t y = 0;  // top of the first row
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t dotsPerInchX = 60;
    int32_t dotsPerInchY = 60;
    std::vector<uint8_t> bits;
    bool dot(int32_t column, int32_t row) const
    {
        const int32_t stride = (columns + 7) / 8;
        return (bits[static_cast<size_t>(row * stride + column / 8)] >> (7 - column % 8)) & 1;
    }
    bool operator==(const BitImage&) const = default;
};

/// One form as printed.
struct Page {
    int32_t width = 0;  // the carriage's printable width
    int32_t height = 0;  // the form length
    std::vector<TextRun> runs;
    std::vector<BitImage> images;
};

}  // namespace vm::escp
