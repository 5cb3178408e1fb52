// Downloaded characters: ESC & defines them in the printer's RAM, ESC % chooses between
// them and the ROM's, ESC : copies the ROM's characters into RAM.
#include <algorithm>
#include <cmath>

#include "escp/Interpreter.h"

namespace vm::escp {

namespace {

uint8_t at(std::string_view data, size_t i)
{
    return static_cast<uint8_t>(data[i]);
}

}  // namespace

size_t Interpreter::defineCharacters(std::string_view data)
{
    // ESC & 0 n m, then for each character from n to m its shape: on 24 pins the left
    // space, the width and the right space in columns and three bytes a column (two in
    // super- and subscript); on 9 pins an attribute byte and eleven columns of one byte.
    if (data.size() < 5)
        return 0;
    const uint8_t first = at(data, 3);
    const uint8_t last = at(data, 4);
    const bool nine = m_options.pins == Pins::Nine;
    const size_t bytesPerColumn = nine ? 1 : (m_style.text.superscript || m_style.text.subscript) ? 2 : 3;
    std::vector<std::pair<uint8_t, UserCharacter>> defined;
    size_t at0 = 5;
    for (int code = first; code <= last; ++code) {
        UserCharacter character;
        size_t columnsAt = 0;
        if (nine) {
            if (data.size() < at0 + 1)
                return 0;
            const uint8_t attribute = at(data, at0);
            character.columns = 11;
            character.left = 0;
            character.right = 1;
            // Proportional characters use the columns from bits 4-6 to bits 0-3.
            character.proportionalStart = (attribute >> 4) & 0x07;
            character.proportionalEnd = attribute & 0x0F;
            character.lowered = (attribute & 0x80) == 0;
            character.dotsPerInchX = 120;
            character.dotsPerInchY = 72;
            character.rows = 8;
            columnsAt = at0 + 1;
        } else {
            if (data.size() < at0 + 3)
                return 0;
            character.left = at(data, at0);
            character.columns = at(data, at0 + 1);
            character.right = at(data, at0 + 2);
            // Draft characters are at most 12 columns to the 1/10 inch, 120 dpi; letter
            // quality ones up to 36, 360 dpi.
            const int total = character.left + character.columns + character.right;
            character.dotsPerInchX = !m_letterQuality && total <= 12 ? 120 : 360;
            character.dotsPerInchY = 180;
            character.rows = static_cast<int>(bytesPerColumn * 8);
            columnsAt = at0 + 3;
        }
        const size_t end = columnsAt + static_cast<size_t>(character.columns) * bytesPerColumn;
        if (data.size() < end)
            return 0;
        const int32_t stride = (character.columns + 7) / 8;
        character.bits.assign(static_cast<size_t>(stride * character.rows), 0);
        for (int column = 0; column < character.columns; ++column)
            for (int row = 0; row < character.rows; ++row) {
                const uint8_t byte = at(data, columnsAt + static_cast<size_t>(column) * bytesPerColumn + row / 8);
                if ((byte >> (7 - row % 8)) & 1)
                    character.bits[static_cast<size_t>(row * stride + column / 8)]
                        |= static_cast<uint8_t>(0x80 >> (column % 8));
            }
        defined.emplace_back(static_cast<uint8_t>(code), std::move(character));
        at0 = end;
    }
    for (auto& [code, character] : defined)
        m_userCharacters[code] = std::move(character);
    return at0;
}

bool Interpreter::printsDownloaded(uint8_t byte) const
{
    // In the downloaded set a byte prints its downloaded shape, or nothing when RAM holds
    // neither one nor a copy of the ROM's characters.
    return m_downloadedSet && (m_userCharacters[byte].has_value() || !m_romCopied);
}

void Interpreter::printDownloaded(uint8_t byte)
{
    const auto& character = m_userCharacters[byte];
    const bool doubled = m_style.text.doubleWidth || m_style.doubleWidthOneLine;
    int32_t width = advance();
    if (character && m_style.text.proportional) {
        const int columns = m_options.pins == Pins::Nine
            ? std::max(0, character->proportionalEnd - character->proportionalStart + 1) + 1
            : character->left + character->columns + character->right;
        width = (static_cast<int32_t>(std::lround(columns * double(UnitsPerInch) / character->dotsPerInchX))
                    + m_style.extraSpace)
            * (doubled ? 2 : 1);
    }
    if (m_x + width > m_rightMargin && m_x > m_leftMargin) {
        carriageReturn();
        lineFeed(m_lineSpacing);
    }
    m_pageUsed = true;
    if (character && !m_skimming) {
        const int32_t scale = doubled ? 2 : 1;
        BitImage image;
        image.x = m_x
            + static_cast<int32_t>(
                std::lround(character->left * scale * double(UnitsPerInch) / character->dotsPerInchX));
        image.y = m_y + (character->lowered ? units9PinDot() : 0);
        image.columns = character->columns;
        image.rows = character->rows;
        image.dotsPerInchX = character->dotsPerInchX / scale;
        image.dotsPerInchY = character->dotsPerInchY;
        image.bits = character->bits;
        if (std::any_of(image.bits.begin(), image.bits.end(), [](uint8_t b) { return b != 0; }))
            m_page.images.push_back(std::move(image));
    }
    m_x += width;
}

int32_t Interpreter::units9PinDot() const
{
    return static_cast<int32_t>(std::lround(double(UnitsPerInch) / 72));
}

}  // namespace vm::escp
