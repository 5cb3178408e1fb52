#pragma once

#include <cstdint>
#include <string>

#include "reports/ColumnFormat.h"
#include "reports/Recordset.h"

namespace vm::reports {

/// What HTML_Export takes besides the data, the column format list, the serial number
/// and the orientation.
struct HtmlExportRequest {
    /// The HTML file, replaced (a DOS path is mapped as hosts name paths).
    std::u16string HTML_FileName;
    /// Title lines; empty ones are left out. Written as the host gives them (markup in
    /// them stays markup).
    std::u16string Tital1, Tital2, Tital3, Tital4, Tital5;
    /// Title placement: 0 plain paragraphs, 1 centred, any other value right-aligned.
    uint8_t CenterHeder1Right2 = 0;
    /// Font family of each title; empty means Arial Narrow.
    std::u16string TFontNM1, TFontNM2, TFontNM3, TFontNM4, TFontNM5;
    /// Width of one character in table-width units; 0 or less means 6.
    float ChrWidth = 0;
};

enum class HtmlExportResult {
    Written,
    /// The format list has no columns: the old file was deleted and nothing written.
    NoColumns,
};

/// Writes the data `Rs`, from its current record to its end, as an HTML report of
/// tables laid out by `formats`: titles, the column heading on every page, one row per
/// record, serial numbers from `Srno` when it is greater than 0 (the caller's number is
/// not changed), inner and outer group headings and totals, page totals, the final
/// total row. Page breaks fall where the rows fill the current printer's page within
/// the browser's margins, row heights following the browser's text size (0 to 4; any
/// other size: no page breaks). The browser's print footer becomes a page counter.
/// `PortraitLansscape` "L" asks for landscape; it is written back "L" when the page is
/// then used across, else "P".
///
/// Text from the data (cells and group headings) is escaped; titles, font names and
/// headings from the format are written as given. The running and group totals
/// accumulate in `formats` (running totals are never reset).
///
/// Faults raise AutomationError: 9 before the first format load, 13 for a page-setup
/// value that is not a number, 3265 for a field the data lacks, 94 for a Null in a
/// date column, and the platform's file errors. A failed report leaves no new file
/// (the old one is deleted first).
HtmlExportResult HTML_Export(ColumnFormatList& formats, Recordset& Rs, const HtmlExportRequest& request, int32_t Srno,
    std::u16string& PortraitLansscape);

}  // namespace vm::reports
