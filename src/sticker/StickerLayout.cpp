#include "sticker/StickerLayout.h"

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

} // namespace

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
    return { layout, {} };
}

} // namespace vm::sticker
