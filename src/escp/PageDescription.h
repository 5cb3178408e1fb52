#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a printer puts on paper, as the interpreter lays it out: one page per form, in
// units of 1/360 inch from the form's top left corner.
namespace vm::escp {

inline constexpr int32_t UnitsPerInch = 360;

/// How a score line (underline, strike-through, overscore) is drawn, by the numbers of
/// ESC ( -: one line or two, continuous or broken between characters.
enum class ScoreLine : uint8_t { None = 0, Single = 1, Double = 2, SingleBroken = 5, DoubleBroken = 6 };

/// The typeface of text no ESC k has chosen: the printer's own, which pages show in
/// Liberation Mono.
inline constexpr uint8_t PrinterFace = 255;

/// How a run of text is printed.
struct TextStyle {
    bool bold = false;  // emphasized
    bool doubleStrike = false;
    bool italic = false;
    ScoreLine underline = ScoreLine::None;
    ScoreLine strikeThrough = ScoreLine::None;
    ScoreLine overscore = ScoreLine::None;
    bool doubleWidth = false;
    bool doubleHeight = false;
    bool superscript = false;
    bool subscript = false;
    bool proportional = false;
    uint8_t typeface = PrinterFace;  // ESC k: 0 Roman, 1 Sans Serif, 2 Courier, ... (see faceFamily)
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

/// A filled rectangle, in 1/360 inch from the form's top left corner.
struct Bar {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Bar&) const = default;
};

/// The symbologies of ESC ( B, by the command's number for them.
enum class Symbology { Ean13 = 0, Ean8, Interleaved2Of5, UpcA, UpcE, Code39, Code128, Postnet };

/// A bar code as printed: its bars and the box they fill (the human-readable characters
/// under it are text runs of the page).
struct BarCode {
    Symbology symbology = Symbology::Ean13;
    std::string data;  // the characters encoded, check digits included
    double x = 0;  // the box of the bars: left edge
    double y = 0;  // top
    double width = 0;
    double height = 0;  // of the longest bar
    std::vector<Bar> bars;
    bool operator==(const BarCode&) const = default;
};

/// One form as printed.
struct Page {
    int32_t width = 0;  // the carriage's printable width
    int32_t height = 0;  // the form length
    std::vector<TextRun> runs;
    std::vector<BitImage> images;
    std::vector<BarCode> barCodes;
};

}  // namespace vm::escp
