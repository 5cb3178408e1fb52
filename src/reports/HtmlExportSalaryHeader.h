#pragma once

#include <string>

#include "reports/ColumnFormat.h"
#include "reports/HtmlExportSalary.h"
#include "reports/TextReportWriter.h"

// The grouped HTML report's style sheet and its page header, the part of the report
// that comes from the format and the request alone.
namespace vm::reports {

/// Whether a column of the grouped report has a place in the table (`Sz` not 0).
inline bool shownInSalaryReport(const ColumnFormat& column)
{
    return column.Sz != 0;
}

/// Whether the text of a column goes out as character references.
bool unicodeColumn(const ColumnFormat& column, const HtmlExportSalaryRequest& request);

/// Writes the style-sheet link, the style rules of every entry of `formats` (the empty
/// last one included), of the titles and of the serial numbers, and the opening font
/// tag. Sets every entry's `CellClass` and `GroupClass`, cuts the alignment mark from
/// `GroupHeader` and empties `G_H_FontNm`. Gives whether any entry has a group heading.
bool writeSalaryStyleSheet(TextReportWriter& out, ColumnFormatList& formats, const HtmlExportSalaryRequest& request);

/// The header written at the top of every page and its height.
struct SalaryHeader {
    std::u16string text;
    double heightTwips = 0;
};

/// Builds the header: blank top lines, titles, the group-heading row (when
/// `groupHeadings`) and the column headings. Writes the `Left_margin` indentation
/// blocks to `out` on the way. `charWidth` is the rounded character width.
SalaryHeader buildSalaryHeader(TextReportWriter& out, const ColumnFormatList& formats,
    const HtmlExportSalaryRequest& request, bool serialColumn, bool groupHeadings, float charWidth,
    double rowHeightTwips);

}  // namespace vm::reports
