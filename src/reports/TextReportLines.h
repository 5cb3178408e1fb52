#pragma once

#include <span>
#include <string>
#include <string_view>

#include "reports/ColumnFormat.h"

// The pieces of a text report line that come from the column format list. Widths count
// characters of the print file; a column takes `Sz` characters and then `Spc` blanks.
namespace vm::reports {

/// Whether the lines carry the serial-number column (five characters: four digits and
/// a blank).
enum class SerialColumn { No, Yes };

/// Appends the cell of `text`: the trimmed text left-aligned (`Ali` "L") or
/// right-aligned in `Sz` characters, cut to fit, then `Spc` blanks. A negative `Sz`
/// raises 5.
void appendCell(std::u16string& line, const ColumnFormat& column, std::u16string_view text);

/// Appends the cell of a number's text as appendCell does, except that a text wider
/// than `Sz` fills the cell with "#", as a spreadsheet shows a number that does not fit:
/// cut, it would lose its leading digits or its sign and show a wrong amount.
void appendNumberCell(std::u16string& line, const ColumnFormat& column, std::u16string_view text);

/// Appends the cell of a text from the data: as appendCell, without the control
/// characters (codes below 32, and 127) that would otherwise drive the printer.
void appendDataCell(std::u16string& line, const ColumnFormat& column, std::u16string_view text);

/// Appends `Sz` + `Spc` blanks. A negative sum raises 5.
void appendBlankCell(std::u16string& line, const ColumnFormat& column);

/// "   # " when there is a serial column, then the cell of every heading.
std::u16string headingLine(std::span<const ColumnFormat> columns, SerialColumn serial);

/// The running totals (`RunningTotal`) under the columns that `AllPageTot` marks with
/// "Y", blank cells elsewhere: the page foot and the total brought forward.
std::u16string pageTotalLine(std::span<const ColumnFormat> columns, SerialColumn serial);

/// The running totals under the columns that `Lt` marks with "Y": the final total.
std::u16string finalTotalLine(std::span<const ColumnFormat> columns, SerialColumn serial);

enum class GroupLevel { Inner, Outer };

/// A group's total line and the rule line that goes with it.
struct GroupTotalLines {
    std::u16string total;
    std::u16string rule;
};

/// The totals of one group level (`Group1Total` under the columns with a `GTot1`,
/// `Group2Total` under those with a `GTot2`) and its rule ("-" inner, "=" outer, the
/// width of the whole column under a totalled one). Sets that level's totals to 0.
GroupTotalLines takeGroupTotals(std::span<ColumnFormat> columns, GroupLevel level, SerialColumn serial);

}  // namespace vm::reports
