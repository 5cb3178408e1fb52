#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A1 addresses of cells and ranges. Rows and columns count from 1.
namespace vm::platform::sheet {

inline constexpr int32_t MaxRows = 1048576;
inline constexpr int32_t MaxColumns = 16384;

/// A rectangle of cells, corners included; first <= last on both axes.
struct CellRect {
    int32_t firstRow = 1;
    int32_t firstColumn = 1;
    int32_t lastRow = 1;
    int32_t lastColumn = 1;

    bool contains(int32_t row, int32_t column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

/// Whether the row and column lie on the sheet.
inline bool isOnSheet(long long row, long long column)
{
    return row >= 1 && row <= MaxRows && column >= 1 && column <= MaxColumns;
}

/// Raises 1004 when the cell is not on the sheet.
void checkCell(long long row, long long column);

/// The letters of a column on the sheet: 1 "A", 27 "AA", 16384 "XFD".
std::string columnName(int32_t column);

/// Which parts of an A1 reference carry a "$".
enum class Anchor { Relative, Absolute };

/// "B7", "$B$7", "$B7", "B$7".
std::string a1Reference(int32_t row, int32_t column, Anchor rowAnchor, Anchor columnAnchor);

/// The rectangle of "B4", "$B$4", "A3:IV3" or "B9:B3" (corners in any order, letters
/// in either case). Anything else, or a cell off the sheet, raises 1004.
CellRect parseA1Range(std::u16string_view address);

/// Rows first..last, 1-based, first <= last.
struct RowSpan {
    int32_t first = 1;
    int32_t last = 1;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

/// The rows of a PrintTitleRows value: "$1:$3" or "1:3" (either order). Anything else
/// raises 1004.
RowSpan parsePrintTitleRows(std::u16string_view rows);

}  // namespace vm::platform::sheet
