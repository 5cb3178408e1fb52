// Raster graphics: ESC . (uncompressed, run-length, and TIFF with its binary commands) and
// ESC i in graphics mode, each row as the printer's bytes, leftmost dot in the top bit.
#include <algorithm>
#include <cmath>

#include "escp/Interpreter.h"
#include "escp/RasterData.h"

namespace vm::escp {

namespace {

uint8_t at(std::string_view data, size_t i)
{
    return static_cast<uint8_t>(data[i]);
}

int word(std::string_view data, size_t i)
{
    return at(data, i) | (at(data, i + 1) << 8);
}

int32_t units(int32_t n, int32_t perInch)
{
    return static_cast<int32_t>(std::lround(static_cast<double>(n) * UnitsPerInch / perInch));
}

// Dots per inch of a density given in 1/3600 inch (5: 720 dpi, 10: 360, 20: 180).
int32_t density(int n)
{
    return 3600 / std::max(1, n);
}

}  // namespace

void Interpreter::placeRaster(std::vector<uint8_t>&& rows, int32_t columns, int32_t lines, int32_t dpiX, int32_t dpiY)
{
    if (columns <= 0 || lines <= 0)
        return;
    const int32_t width = units(columns, dpiX);
    if (!m_skimming && std::any_of(rows.begin(), rows.end(), [](uint8_t byte) { return byte != 0; })) {
        // A picture sent a line at a time (TIFF, ESC i bands) grows one image downwards
        // rather than becoming thousands of one-line images.
        BitImage* last = m_page.images.empty() ? nullptr : &m_page.images.back();
        if (last && last->x == m_x && last->columns == columns && last->dotsPerInchX == dpiX
            && last->dotsPerInchY == dpiY && last->y + units(last->rows, dpiY) == m_y) {
            last->bits.insert(last->bits.end(), rows.begin(), rows.end());
            last->rows += lines;
        } else {
            m_page.images.push_back(BitImage { m_x, m_y, columns, lines, dpiX, dpiY, std::move(rows) });
        }
        m_pageUsed = true;
    }
    m_x = std::min(m_x + width, m_rightMargin);
}

size_t Interpreter::raster(std::string_view data)
{
    if (data.size() < 8)
        return 0;
    const uint8_t compression = at(data, 2);
    const int32_t dpiY = density(at(data, 3));
    const int32_t dpiX = density(at(data, 4));
    const int32_t lines = at(data, 5);
    const int32_t columns = word(data, 6);
    if (compression == 2) {
        m_tiff = TiffMode { dpiX, dpiY, false };
        return 8;
    }
    const size_t stride = (static_cast<size_t>(columns) + 7) / 8;
    const size_t total = stride * static_cast<size_t>(lines);
    std::vector<uint8_t> rows;
    size_t end = 8 + total;
    if (compression == 0) {
        if (data.size() < end)
            return 0;
        rows.assign(data.begin() + 8, data.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
        const size_t used = unpackBits(data.substr(8), total, rows);
        if (used == 0 && total > 0)
            return 0;
        end = 8 + used;
    }
    placeRaster(std::move(rows), columns, lines, dpiX, dpiY);
    return end;
}

size_t Interpreter::tiffStep(std::string_view data)
{
    const uint8_t code = at(data, 0);
    // The commands with a count: in the low four bits (F = 0), or in the one or two bytes
    // after the code (F = 1, the low bits saying how many).
    const auto counted = [&](size_t& header, int& value, bool isSigned) {
        if ((code & 0x10) == 0) {
            header = 1;
            value = code & 0x0F;
            if (isSigned && value >= 8)
                value -= 16;
            return true;
        }
        const size_t bytes = code & 0x0F;
        if (bytes != 1 && bytes != 2) {
            header = 1;
            value = 0;
            return true;
        }
        if (data.size() < 1 + bytes)
            return false;
        header = 1 + bytes;
        value = bytes == 1 ? at(data, 1) : word(data, 1);
        if (isSigned)
            value = bytes == 1 ? static_cast<int8_t>(value) : static_cast<int16_t>(value);
        return true;
    };
    size_t header = 1;
    int value = 0;
    switch (code & 0xE0) {
    case 0x20: {  // XFER: a line of TIFF data at the print position
        if (!counted(header, value, false))
            return 0;
        const size_t end = header + static_cast<size_t>(value);
        if (data.size() < end)
            return 0;
        std::vector<uint8_t> row;
        unpackAll(data.substr(header, static_cast<size_t>(value)), row);
        const auto columns = static_cast<int32_t>(row.size() * 8);
        placeRaster(std::move(row), columns, 1, m_tiff->dotsPerInchX, m_tiff->dotsPerInchY);
        return end;
    }
    case 0x40:  // MOVX, in dots or bytes of eight
        if (!counted(header, value, true))
            return 0;
        m_x = std::clamp(
            m_x + units(value * (m_tiff->byteSteps ? 8 : 1), m_tiff->dotsPerInchX), m_leftMargin, m_rightMargin);
        return header;
    case 0x60:  // MOVY, in lines
        if (!counted(header, value, false))
            return 0;
        moveTo(m_y + units(value, m_tiff->dotsPerInchY));
        return header;
    case 0x80:  // COLR: every colour prints black
        if (!counted(header, value, false))
            return 0;
        return header;
    default: break;
    }
    switch (code) {
    case 0xE2: m_x = m_leftMargin; break;  // CR
    case 0xE3: m_tiff.reset(); break;  // EXIT
    case 0xE4: m_tiff->byteSteps = true; break;  // MOVXBYTE
    case 0xE5: m_tiff->byteSteps = false; break;  // MOVXDOT
    default: break;
    }
    return 1;
}

size_t Interpreter::rasterBand(std::string_view data)
{
    // ESC i r c b nL nH mL mH: colour, compression, bits a dot, bytes a line, lines.
    if (data.size() < 9)
        return 0;
    const uint8_t compression = at(data, 3);
    const int bitsPerDot = std::clamp<int>(at(data, 4), 1, 8);
    const auto stride = static_cast<size_t>(word(data, 5));
    const auto lines = static_cast<size_t>(word(data, 7));
    std::vector<uint8_t> packed;
    size_t end = 9 + stride * lines;
    if (compression == 0) {
        if (data.size() < end)
            return 0;
        packed.assign(data.begin() + 9, data.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
        const size_t used = unpackBits(data.substr(9), stride * lines, packed);
        if (used == 0 && stride * lines > 0)
            return 0;
        end = 9 + used;
    }
    // Dots of several bits (drop sizes) print where they are not 0.
    const auto columns = static_cast<int32_t>(stride * 8 / static_cast<size_t>(bitsPerDot));
    const size_t rowBytes = (static_cast<size_t>(columns) + 7) / 8;
    std::vector<uint8_t> rows(rowBytes * lines, 0);
    for (size_t line = 0; line < lines; ++line)
        for (int32_t column = 0; column < columns; ++column) {
            const size_t bit = static_cast<size_t>(column) * static_cast<size_t>(bitsPerDot);
            const uint8_t byte = packed[line * stride + bit / 8];
            const int shift = 8 - static_cast<int>(bit % 8) - bitsPerDot;
            if ((byte >> std::max(0, shift)) & ((1 << bitsPerDot) - 1))
                rows[line * rowBytes + static_cast<size_t>(column) / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
        }
    placeRaster(std::move(rows), columns, static_cast<int32_t>(lines), m_rasterDpiX, m_rasterDpiY);
    return end;
}

}  // namespace vm::escp
