#pragma once

#include <cstdint>
#include <string>

#include "reports/ColumnFormat.h"
#include "reports/Recordset.h"
#include "settings/Edition.h"

namespace vm::reports {

/// What Excel_Export takes besides the data and the column format list. The members a
/// call writes back are marked.
struct ExcelExportRequest {
    /// The workbook's path (a DOS path is mapped as hosts name paths); empty: the user
    /// is asked for one (current edition). Written back with the chosen name.
    std::u16string Excel_FileName;
    /// Title rows; empty ones are left out.
    std::u16string Tital1, Tital2, Tital3, Tital4, Tital5;
    /// "L": landscape; anything else leaves the orientation alone.
    std::u16string PageOriantationPL;
    std::u16string LeftFooter, RightFooter;
    /// Margins in points; 0 or less: not applied.
    int16_t PageTopMargin = 0, PageBottomMargin = 0, PageRightMargin = 0, PageLeftMargin = 0, PageFooterMargin = 0;
    /// First serial number; greater than 0 adds the "#" column. Written back with the
    /// number after the last record.
    int32_t Srno = 0;
    /// Font of each title row; an empty one becomes "Arial Narrow" (written back).
    std::u16string TFontNM1, TFontNM2, TFontNM3, TFontNM4, TFontNM5;
};

/// Writes the data `Rs`, from its current record to its end, as a workbook laid out by
/// `formats`: the titles, a bold heading row, one row per record with typed values
/// (text as it comes, dates as "dd-mmm-yyyy" text, numbers rounded as their format
/// shows them), number formats and fonts per column, sum formulas under the columns
/// totalled at the end, borders around every cell from the heading to the total row,
/// and the page setup (A4, orientation, margins, footers "Page &P of &N", the titles
/// and heading repeated on every printed page).
///
/// The current edition asks for a file name with the save dialog when none is given
/// and says " Please Enter File Name " when none is chosen (nothing is saved then); it
/// leaves out of the formats the columns that blank a repeating key. The intermediate
/// edition saves under the name it was given.
///
/// Faults raise AutomationError: 9 before the first format load, 5 for a format list
/// without columns or with more columns than a sheet's 256, 3265 for a field the data
/// lacks, 13 for a numeric column whose formatted value is not a number, and 1004 when
/// the workbook cannot be saved (no file is left at the path then). A failed export
/// writes nothing.
void Excel_Export(ColumnFormatList& formats, Recordset& Rs, ExcelExportRequest& request, settings::Edition edition);

}  // namespace vm::reports
