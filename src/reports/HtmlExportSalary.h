#pragma once

#include <cstdint>
#include <string>

#include "reports/ColumnFormat.h"
#include "reports/HtmlExport.h"
#include "reports/Recordset.h"

namespace vm::reports {

/// What HTML_Export_Salary takes besides the data, the column format list, the serial
/// number and the orientation. Heights are in twips (1440 per inch) unless said.
struct HtmlExportSalaryRequest {
    /// The HTML file, replaced; its style-sheet link names the file's name before its
    /// first "." + ".css".
    std::u16string HTML_FileName;
    /// Titles; a last character "<", ">" or "^" aligns that title left, right or centred
    /// and is removed. Otherwise written as the host gives them.
    std::u16string Tital1, Tital2, Tital3, Tital4, Tital5;
    std::u16string SrNo_FontName;
    double SrNo_FontSZ = 0;  // points
    /// Default title alignment: 0 left, 1 centre, anything else right.
    uint8_t CenterHeder1Right2 = 0;
    std::u16string TFontNM1, TFontNM2, TFontNM3, TFontNM4, TFontNM5;
    /// Width of one character in table-width units (0 or less: 6), rounded to 2 decimals.
    float ChrWidth = 0;
    /// Written after numbers and beside headings as given (typically "&nbsp;").
    std::u16string Space_Numeric;
    int16_t Tital_FontSize = 0;  // points; 0 leaves the size out
    int16_t Row_Height = 0;  // non-zero replaces the row height of the browser's text size
    /// 1: a new page at every inner group change (only with `Srno` 9); 2: at every outer
    /// group change.
    uint8_t PageBrack_When_GroupChange = 0;
    uint8_t Top_margin = 0;  // thin blank lines above the titles on every page (95 twips each)
    uint8_t Left_margin = 0;  // indentation blocks written once
    int16_t Page_Size = 0;  // Windows paper number for the printer; 0 leaves it
    int16_t DoubleLine_LastTotal = 0;  // non-zero: final totals on two staggered rows
    /// 1: titles, group headings and the cells of columns whose font names "unicode" as
    /// numeric character references (UniToHex).
    int16_t Unicode_RPT = 0;
    int16_t FixHeder_Row_Height = 0;  // > 0: header height is this x 16 twips
    int16_t FixRow_Height = 0;  // > 0: rows are this x 16 twips and written that high
};

/// Sets the current printer's orientation and paper (`PortraitLansscape`, `Page_Size`),
/// then writes the data `Rs`, from its current record to its end, as a grouped HTML
/// report laid out by `formats` with a generated style sheet: a class per column, per
/// group heading, per title and for the serial numbers; a row of merged group headings
/// (`GroupHeader`, equal neighbours merged) above the column headings; rows, group
/// headings and totals, page totals and final totals as HTML_Export writes them, with
/// page breaks where the rows fill the printer's page within the browser's margins.
/// Columns with `Sz` 0 are left out; "X" columns have no cells and no colspan.
///
/// `Srno` greater than 0 numbers the rows from it; 9 numbers them from 1 again after
/// every inner group. `PortraitLansscape` is written back as HTML_Export does.
///
/// The format list is changed: `CellClass` and `GroupClass` are set, `GroupHeader`
/// loses its alignment mark and `G_H_FontNm` is emptied; totals accumulate as in
/// HTML_Export. Text from the data is escaped (or, in "unicode" columns with
/// `Unicode_RPT` 1, written as character references).
///
/// Faults raise AutomationError as HTML_Export's do.
HtmlExportResult HTML_Export_Salary(ColumnFormatList& formats, Recordset& Rs, const HtmlExportSalaryRequest& request,
    int32_t Srno, std::u16string& PortraitLansscape);

}  // namespace vm::reports
