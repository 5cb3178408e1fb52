#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sheet/CellAddress.h"

// Formats set on ranges, and the style they give each cell.
namespace vm::platform::sheet {

enum class Side : uint8_t { Left, Top, Bottom, Right };

/// Whether `style` is a line style (linestyle::*) that a border can take.
bool isLineStyle(int style);

/// The look of one cell. Fonts and number formats are indexes in the sheet's name
/// tables, -1 when not set; borders hold a line style per side (linestyle::*), 0 when
/// not set.
struct CellStyle {
    int32_t font = -1;
    bool bold = false;
    int32_t numberFormat = -1;
    std::array<int16_t, 4> borders {};

    int16_t& border(Side side) { return borders[static_cast<size_t>(side)]; }
    int16_t border(Side side) const { return borders[static_cast<size_t>(side)]; }
    bool hasVisibleBorder() const;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct CellStyleHash {
    size_t operator()(const CellStyle& style) const;
};

/// One format set on a range.
struct RangeFormat {
    enum class Property : uint8_t { Bold, Font, NumberFormat, Border };
    CellRect rect;
    Property property = Property::Bold;
    int32_t value = 0;  // Bold: 0 or 1; Font, NumberFormat: name index; Border: line style
    int32_t borderIndex = 0;  // Border: one of border::*
    uint64_t sequence = 0;  // the sheet's change counter when it was set
};

/// The range formats of a sheet, in the order they were set (later ones win).
class RangeFormats {
public:
    void add(const RangeFormat& format);

    /// What the ranges give a cell, and when its font was set (0: no range sets it).
    struct Resolved {
        CellStyle style;
        uint64_t fontSequence = 0;
    };
    /// The style of cell (row, column), valid until the next call. Fastest when the
    /// calls go row by row: the work for a column is kept until the set of ranges
    /// covering the row changes.
    const Resolved& resolve(int32_t row, int32_t column);

    /// The first row at or after `row` that a visible border setting covers; 0 for none.
    int32_t nextBorderRow(int32_t row) const;
    /// The column spans (first, last) of `row` covered by visible border settings,
    /// ascending and not overlapping.
    void borderSpans(int32_t row, std::vector<std::pair<int32_t, int32_t>>& spans) const;

private:
    void prepareRow(int32_t row);
    Resolved compute(int32_t column) const;

    std::vector<RangeFormat> m_formats;
    std::vector<std::pair<int32_t, int32_t>> m_borderRows;  // merged row spans of visible borders

    // The formats covering the prepared row, with whether it is their first and last row.
    struct Active {
        uint32_t format;
        uint8_t edges;
        friend bool operator==(const Active&, const Active&) = default;
    };
    int32_t m_preparedRow = 0;
    std::vector<Active> m_active;
    std::vector<Active> m_candidate;
    std::vector<int32_t> m_memoSlot;  // per column: index in m_memo, -1 when not worked out
    std::vector<Resolved> m_memo;
    std::vector<int32_t> m_memoColumns;
};

}  // namespace vm::platform::sheet
