#pragma once

#include <cstdint>
#include <string>

#include "reports/ColumnFormat.h"
#include "reports/Recordset.h"
#include "settings/Edition.h"
#include "util/ControlCodes.h"

namespace vm::reports {

/// What Text_Rpt takes besides the data, the column format list and the serial number.
struct TextReportRequest {
    /// The print file, created or replaced (a DOS path is mapped as hosts name paths).
    std::u16string TextFileName;
    /// Title lines; empty ones are left out. `Tital1` is printed double width, `Tital2`
    /// to `Tital4` bold; `Tital5` shares its line with the page number.
    std::u16string Tital1, Tital2, Tital3, Tital4, Tital5;
    /// Lines per page: a page ends after the detail line that brings the page's line
    /// count to `MPLine` - 3 (- 3 more with page totals).
    uint8_t MPLine = 0;
    /// 136 condensed, 96 and 80 those pitch codes; anything else no pitch code.
    uint8_t C_80_96_136 = 0;
};

enum class TextReportResult {
    Written,
    /// A group field of the format is not a field of the data: the message was shown
    /// and nothing was written.
    GroupFieldMissing,
};

/// Writes the data `Rs`, from its first record to its end, as a paginated fixed-width
/// print file laid out by `formats`: titles and page number, the ruled column heading
/// on every page, one line per record, inner and outer group headings and totals, page
/// totals carried to the next page, the final total line and the control codes of
/// `codes`. Records are read one at a time and the file is streamed, so memory does not
/// depend on the number of records.
///
/// `Srno` greater than 0 adds a serial column starting at that number (four digits
/// shown); afterwards it holds the number that would follow the last one printed. The
/// running and group totals accumulate in `formats` (running totals are never reset).
///
/// A group field missing from `Rs` shows " Please Check for RecordSet " CR LF name CR LF
/// " Not found " (title: the edition's project name) and returns GroupFieldMissing.
/// Other faults raise AutomationError and leave the target file as it was and `Srno`
/// unchanged: 9 before the first format load, 3265 for a field the data lacks, 94 for
/// a Null in a date column, 5 for a negative width (a `Tital5` longer than the heading),
/// 6 for a serial number beyond the 32-bit range, and the file errors of the platform.
TextReportResult Text_Rpt(ColumnFormatList& formats, const util::DOSEFONTcHR& codes, Recordset& Rs,
    const TextReportRequest& request, int32_t& Srno, settings::Edition edition);

}  // namespace vm::reports
