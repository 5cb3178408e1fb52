#include "sticker/StickerLayout.h"

#include <algorithm>
#include <cmath>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "sticker/StickerTexts.h"

namespace vm::sticker {

using namespace automation;

namespace {

constexpr int32_t MaxRepeat = 32767;

// The conversion of the window's code, or nothing where it would raise.
template <typename Convert> auto converted(Convert convert) -> std::optional<decltype(convert())>
{
    try {
        return convert();
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

}  // namespace

LayoutReading readLayout(const StickerInput& input)
{
    StickerLayout layout;
    layout.texts = input.texts;
    layout.fieldCount = input.fieldCount;
    layout.style = input.style;

    const auto fieldLength = converted([&] { return CByte(Val(input.maxFieldLength)); });
    if (!fieldLength)
        return { std::nullopt, texts::BadFieldLength };
    layout.fieldLength = *fieldLength;

    // Blanks are made by count, so a negative or huge gap is refused before any is made.
    const auto gap = converted([&] { return CLng(input.space); });
    if (!gap || *gap < 0 || *gap > MaxRepeat)
        return { std::nullopt, texts::BadSpace };
    layout.gap = *gap;

    const auto across = converted([&] { return CByte(input.col); });
    if (!across)
        return { std::nullopt, texts::BadCol };
    layout.across = *across;

    const auto rows = converted([&] { return CInt(input.row); });
    if (!rows)
        return { std::nullopt, texts::BadRow };
    layout.rows = *rows;

    // A counted loop from 1 up to the number: whole steps only, none below 1.
    const auto blankLines = converted([&] { return std::floor(Val(input.blankLine)); });
    if (!blankLines || *blankLines > MaxRepeat)
        return { std::nullopt, texts::BadBlankLine };
    layout.spacerPairs = *blankLines < 1 ? 0 : static_cast<int32_t>(*blankLines);
    if (stickerFileSize(layout) > MaxStickerFileBytes)
        return { std::nullopt, texts::TooLarge };
    return { layout, {} };
}

uint64_t stickerFileSize(const StickerLayout& layout)
{
    // As writeStickerText lays the file out; every factor is bounded, so 64 bits hold it.
    constexpr uint64_t LineEnd = 2;
    const uint64_t lines = std::min<uint64_t>(layout.fieldCount, 5);
    const uint64_t line
        = uint64_t { layout.across } * (uint64_t { layout.fieldLength } + uint64_t(layout.gap)) + LineEnd;
    const uint64_t rows = layout.rows > 0 ? uint64_t(layout.rows) : 0;
    // Condensed on opens the first line, so a sheet without rows has only the code that ends it.
    const uint64_t codes = layout.style == PrintStyle::Normal ? 0 : (rows > 0 && lines > 0 ? 2 : 1);
    const uint64_t spacer = (uint64_t(layout.spacerPairs) + 1) * LineEnd;
    return codes + rows * lines * line + (rows > 0 ? rows - 1 : 0) * spacer + 1 + LineEnd;
}

}  // namespace vm::sticker
