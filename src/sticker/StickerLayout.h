#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vm::sticker {

enum class PrintStyle { Normal, Condensed };

/// Everything the print file is made from, in numbers.
struct StickerLayout {
    std::array<std::u16string, 5> texts;  // `Atxt(0)` to `Atxt(4)` as typed
    uint8_t fieldLength = 4;  // characters of each sticker line
    int32_t gap = 3;  // blanks after each sticker, 0 to 32767
    uint8_t across = 6;  // stickers side by side
    int16_t rows = 12;  // rows of stickers; none below 1
    int32_t spacerPairs = 3;  // CR LF pairs between two rows, 0 to 32767
    uint8_t fieldCount = 1;  // lines of each sticker, 1 to 5
    PrintStyle style = PrintStyle::Normal;
};

/// The largest print file a sheet of stickers may make: a real sheet is a few
/// megabytes, and settings that would fill the disk are refused before anything is written.
inline constexpr uint64_t MaxStickerFileBytes = uint64_t { 64 } << 20;

/// The size of the print file `layout` makes, in bytes (one byte per UTF-16 unit).
uint64_t stickerFileSize(const StickerLayout& layout);

/// The settings as the window's boxes hold them.
struct StickerInput {
    std::array<std::u16string, 5> texts;
    std::u16string space;  // `TxSp`
    std::u16string col;  // `TxCol`
    std::u16string row;  // `TxRow`
    std::u16string blankLine;  // `TxBlank`
    std::u16string maxFieldLength;  // `TxMaxFLenth`
    uint8_t fieldCount = 1;
    PrintStyle style = PrintStyle::Normal;
};

/// A layout, or the message that names the setting that cannot be used.
struct LayoutReading {
    std::optional<StickerLayout> layout;
    std::u16string_view problem;
};

/// Reads the boxes as the window converts them: space to a whole number (rounding to
/// the nearest), Col to a byte, Row to a 16-bit integer, each of which must be a number;
/// blank lines and field length by their leading number (0 when there is none), blank
/// lines counted in whole steps. Values outside the ranges of StickerLayout, or a
/// layout whose file would pass MaxStickerFileBytes, give the problem instead of a layout.
LayoutReading readLayout(const StickerInput& input);

}  // namespace vm::sticker
