#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Variant.h"

// The spreadsheet object model that the workbook exports drive, the way they would
// drive a spreadsheet application: a workbook with one sheet, cells with a value, a font
// name and an R1C1 formula, ranges with bold, font, number format and border line
// styles, column widths and the page setup. Saving writes an OOXML workbook, whatever
// the file's extension.
//
// Rows and columns count from 1. Failures raise automation::AutomationError with
// number sheeterr::ApplicationDefined (the spreadsheet application's 1004) and a
// description that says what went wrong; nothing is ever written half: a save that
// fails leaves no file at the target path (an existing file there stays as it was).
namespace vm::platform::sheet {

namespace sheeterr {
inline constexpr int ApplicationDefined = 1004;
}  // namespace sheeterr

/// Border indices of a range (the spreadsheet application's XlBordersIndex).
namespace border {
inline constexpr int EdgeLeft = 7;
inline constexpr int EdgeTop = 8;
inline constexpr int EdgeBottom = 9;
inline constexpr int EdgeRight = 10;
inline constexpr int InsideVertical = 11;
inline constexpr int InsideHorizontal = 12;
}  // namespace border

/// Line styles (XlLineStyle). Continuous is written as a thin line; None removes a
/// border that an earlier setting gave.
namespace linestyle {
inline constexpr int None = -4142;
inline constexpr int Continuous = 1;
inline constexpr int Dash = -4115;
inline constexpr int Dot = -4118;
inline constexpr int Double = -4119;
inline constexpr int DashDot = 4;
inline constexpr int DashDotDot = 5;
inline constexpr int SlantDashDot = 13;
}  // namespace linestyle

/// Page setup of a sheet, checked when the workbook is saved (a bad value raises 1004
/// then). Margins are in points (1/72 inch); a margin never set (or, for the footer
/// margin, 0) keeps the writer's default. Footers use the application's codes ("&P" page,
/// "&N" pages) and are written as one text "&L<left>&C<center>&R<right>" (empty parts
/// left out), which may hold at most 255 characters and no picture code ("&G").
struct PageSetup {
    int PaperSize = 0;  // 0: the writer's default; 9: A4; at most 255
    int Orientation = 1;  // 1 portrait, 2 landscape
    double TopMargin = -1;  // points; below 0: not set
    double BottomMargin = -1;
    double LeftMargin = -1;
    double RightMargin = -1;
    double FooterMargin = -1;
    std::u16string LeftFooter;
    std::u16string CenterFooter;
    std::u16string RightFooter;
    std::u16string PrintTitleRows;  // "$1:$3" (or "1:3"): rows repeated on every printed page; empty: none
};

class Worksheet;
struct SheetModel;

/// A rectangle of cells named by an A1 address ("A3:IV3", "B4", "B3:B9").
///
/// Formats set on ranges combine: for each property of a cell, the last range setting
/// that covers the cell wins (a font set on the cell itself counts by the same order;
/// a number format from a range wins over the date format a date value brings).
/// Formats never create cells, with one exception: a visible border makes every cell of
/// its range that it reaches a (blank) cell. So bold on "A3:IV3" makes bold only the
/// cells of row 3 that hold a value or were set empty, while a bottom edge on "A3:E3"
/// writes five cells. After the workbook is closed every call raises 1004.
class Range {
public:
    void setBold(bool bold);
    void setFontName(std::u16string_view name);
    /// The application's number format pattern ("#,##0.00", "0.00", "General").
    void setNumberFormat(std::u16string_view pattern);
    /// `index` one of border::*, `style` one of linestyle::*; any other index or style
    /// raises 1004. Edge indices reach the cells on that edge of the range, inside
    /// indices the sides of cells that face another cell of the range.
    void setBorderLineStyle(int index, int style);

private:
    friend class Worksheet;
    Range(Worksheet& sheet, int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn);
    Worksheet* m_sheet;
    int32_t m_firstRow, m_firstColumn, m_lastRow, m_lastColumn;
};

/// Sheet 1 of a workbook. Cells are kept compactly (in a file of the temporary folder,
/// `$TMPDIR` or /tmp, removed with the workbook) and need not be written in any order;
/// when they come row by row (the usual case) the sheet's memory does not grow with the
/// number of rows, out of order they are sorted in memory when saved. Formats set on
/// ranges apply to every cell of the range, written before or after, when the workbook
/// is saved. A cell outside rows 1..1048576 and columns 1..16384 raises 1004; so does
/// every call after the workbook is closed. Writing a cell again replaces its value
/// (or formula) and keeps its font.
class Worksheet {
public:
    /// Stores the value with its type: numbers (Byte to Double, Currency) stay numbers,
    /// Boolean a boolean, Date a date with the number format "dd-mmm-yyyy" (with
    /// " hh:mm:ss" when it has a time of day, "hh:mm:ss" alone on day 0; a date before
    /// 1899-12-30 becomes its text), String text (never read as a number or a formula,
    /// at most 32767 characters), Empty and Null an empty cell. Objects, arrays, a
    /// missing argument and numbers that are not finite raise 1004.
    void setValue(int32_t row, int32_t column, const automation::Variant& value);
    void setFontName(int32_t row, int32_t column, std::u16string_view name);
    /// A formula in R1C1 notation relative to this cell ("=SUM(R[-3]C:R[-1]C)"); it is
    /// stored as the equivalent A1 formula ("=SUM(B4:B6)" in B7), see r1c1ToA1 in
    /// R1C1Formula.h. A reference outside the sheet raises 1004. Text that does not start
    /// with "=" is stored as text. `result` is stored with the formula as the value it
    /// computes: programs that show a workbook without recalculating it show that value.
    void setFormulaR1C1(int32_t row, int32_t column, std::u16string_view formula, double result = 0);
    /// Width of a column in characters of the default font, 0 to 255.
    void setColumnWidth(int32_t column, double width);
    /// The range of an A1 address; a malformed address raises 1004.
    Range range(std::u16string_view address);
    PageSetup& pageSetup();

    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

private:
    friend class Workbook;
    friend class Range;
    Worksheet();
    SheetModel& model();

    std::unique_ptr<SheetModel> m_model;  // null once the workbook is closed
};

/// A new workbook with one sheet (the application's Workbooks.Add).
class Workbook {
public:
    static std::unique_ptr<Workbook> create();
    ~Workbook();

    /// Sheet `index`; only sheet 1 exists (other indexes raise 9).
    Worksheet& sheet(int index);
    /// Writes the workbook to `path` (the parent folder must exist), as OOXML whatever
    /// the extension, through a temporary file beside it (".<name>.tmpXXXXXX") that is
    /// renamed over `path` only when complete. Raises 1004 on failure with the path and
    /// the reason, leaving no partial file behind. May be called again, also after more
    /// changes.
    void saveAs(const std::filesystem::path& path);
    /// Discards the workbook without saving (again) and removes its temporary file; the
    /// object stays usable only for destruction (every other call raises 1004).
    void close();

private:
    Workbook();

    Worksheet m_sheet;
};

}  // namespace vm::platform::sheet
