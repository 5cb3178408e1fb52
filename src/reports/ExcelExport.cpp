#include "reports/ExcelExport.h"

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Format.h"
#include "automation/Text.h"
#include "controls/OpenSaveDialog.h"
#include "platform/fs/Paths.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Ui.h"
#include "reports/GetExcelCol.h"
#include "reports/LeadingNumber.h"

namespace vm::reports {

using automation::AutomationError;
using automation::Variant;
using platform::sheet::Worksheet;

namespace {

constexpr std::u16string_view DefaultTitleFont = u"Arial Narrow";
constexpr std::u16string_view DateColumnPattern = u"dd-mmm-yyyy";
constexpr std::u16string_view CenterFooter = u"Page &P of &N";
constexpr std::u16string_view SaveDialogTitle = u"Please Enter New Excel File";
constexpr std::u16string_view NoFileNameMessage = u" Please Enter File Name ";
constexpr int A4 = 9;
constexpr int Landscape = 2;
// A sheet of the file format the component was made for has 256 columns ("IV").
constexpr size_t MaxSheetColumns = 256;

std::u16string number(int64_t value)
{
    return automation::ascii(std::to_string(value));
}

std::u16string withoutFontTag(std::u16string_view fontTag)
{
    std::u16string name(fontTag);
    for (const std::u16string_view part : { std::u16string_view(u"<font face='"), std::u16string_view(u"'>") }) {
        for (size_t at; (at = name.find(part)) != std::u16string::npos;)
            name.erase(at, part.size());
    }
    return name;
}

// The columns that blank a repeating key show their key only once, so the current
// edition leaves them out of the number formats, totals and fonts.
bool blanksRepeatingKey(const ColumnFormat& column, settings::Edition edition)
{
    return edition == settings::Edition::Current && column.DupPrintYN == u"Y" && column.fNM == column.DupPrintField;
}

// Field ordinals are looked up once, on the first record: a field the data lacks
// raises there, as reading it would.
class FieldOrdinals {
public:
    explicit FieldOrdinals(std::span<const ColumnFormat> columns)
        : m_ordinals(columns.size())
    { }

    Variant value(const Recordset& rs, size_t column, const std::u16string& field)
    {
        auto& ordinal = m_ordinals[column];
        if (!ordinal) {
            ordinal = rs.fieldIndex(field);
            if (!ordinal)
                return rs.value(field);
        }
        return rs.value(*ordinal);
    }

private:
    std::vector<std::optional<int>> m_ordinals;
};

// Writes one record; adds each number written to its column's sum in `sums`.
void writeRecord(Worksheet& sheet, int32_t row, int32_t c0, std::span<const ColumnFormat> columns, const Recordset& rs,
    FieldOrdinals& ordinals, std::vector<double>& sums)
{
    for (size_t j = 0; j < columns.size(); ++j) {
        const ColumnFormat& column = columns[j];
        const int32_t col = c0 + static_cast<int32_t>(j);
        switch (column.Dtyp) {
        case u'T': sheet.setValue(row, col, ordinals.value(rs, j, column.fNM)); break;
        case u'D': {
            const std::u16string text = automation::Format(ordinals.value(rs, j, column.fNM), DateColumnPattern);
            sheet.setValue(row, col, text.empty() ? Variant() : Variant(text));
            break;
        }
        case u'N': {
            // Rounded as the format shows it: the cell holds what the report prints.
            const double value = leadingNumber(ordinals.value(rs, j, column.fNM));
            const double shown = automation::CDbl(automation::Format(Variant(value), column.Frmt));
            sheet.setValue(row, col, shown);
            sums[j] += shown;
            break;
        }
        default: break;
        }
    }
}

void setPageSetup(Worksheet& sheet, const ExcelExportRequest& request)
{
    auto& setup = sheet.pageSetup();
    setup.PaperSize = A4;
    if (request.PageOriantationPL == u"L")
        setup.Orientation = Landscape;
    const std::array<std::pair<int16_t, double*>, 5> margins { {
        { request.PageTopMargin, &setup.TopMargin },
        { request.PageBottomMargin, &setup.BottomMargin },
        { request.PageRightMargin, &setup.RightMargin },
        { request.PageLeftMargin, &setup.LeftMargin },
        { request.PageFooterMargin, &setup.FooterMargin },
    } };
    for (const auto& [points, margin] : margins) {
        if (points > 0)
            *margin = points;
    }
    setup.CenterFooter = CenterFooter;
    setup.LeftFooter = request.LeftFooter;
    setup.RightFooter = request.RightFooter;
}

std::u16string askForFileName()
{
    controls::cOpenSaveDialog dialog;
    dialog.setDialogTitle(SaveDialogTitle);
    dialog.ShowSave(/*ownerHwnd=*/0);
    return dialog.FileName();
}

// Titles in column 1 from row 1, each in its font (an empty font becomes the default and
// is given back). Returns the row after them.
int32_t writeTitles(Worksheet& sheet, ExcelExportRequest& request)
{
    const std::array<std::pair<const std::u16string*, std::u16string*>, 5> titles { {
        { &request.Tital1, &request.TFontNM1 },
        { &request.Tital2, &request.TFontNM2 },
        { &request.Tital3, &request.TFontNM3 },
        { &request.Tital4, &request.TFontNM4 },
        { &request.Tital5, &request.TFontNM5 },
    } };
    for (const auto& [title, font] : titles) {
        if (font->empty())
            *font = DefaultTitleFont;
    }
    int32_t r = 1;
    for (const auto& [title, font] : titles) {
        if (title->empty())
            continue;
        sheet.setValue(r, 1, *title);
        sheet.setFontName(r, 1, *font);
        ++r;
    }
    return r;
}

void writeHeading(Worksheet& sheet, int32_t h, int32_t c0, std::span<const ColumnFormat> columns, bool serials)
{
    if (serials)
        sheet.setValue(h, 1, std::u16string(u"#"));
    for (size_t j = 0; j < columns.size(); ++j) {
        const int32_t col = c0 + static_cast<int32_t>(j);
        sheet.setValue(h, col, columns[j].fHeder);
        sheet.setColumnWidth(col, columns[j].Sz * 1.2);
    }
    sheet.range(u"A" + number(h) + u":IV" + number(h)).setBold(true);
}

// One row per record from row `r` on, serials counted up in the request. Returns the row
// below the data.
int32_t writeRecords(Worksheet& sheet, int32_t r, int32_t c0, std::span<const ColumnFormat> columns, Recordset& Rs,
    ExcelExportRequest& request, std::vector<double>& sums)
{
    FieldOrdinals ordinals(columns);
    for (; !Rs.isEOF(); Rs.MoveNext()) {
        if (request.Srno > 0)
            sheet.setValue(r, 1, request.Srno);
        writeRecord(sheet, r, c0, columns, Rs, ordinals, sums);
        ++r;
        if (request.Srno > 0) {
            if (request.Srno == std::numeric_limits<int32_t>::max())
                automation::raise(automation::err::Overflow);
            ++request.Srno;
        }
    }
    return r;
}

// Number formats, totals in row `r` and fonts of each column from the heading row `h` down.
// Each sum formula carries the total it computes, so a program that does not recalculate
// the workbook on load still shows it.
void formatColumns(Worksheet& sheet, int32_t h, int32_t r, int32_t c0, std::span<const ColumnFormat> columns,
    const std::vector<double>& sums, settings::Edition edition)
{
    for (size_t j = 0; j < columns.size(); ++j) {
        const ColumnFormat& column = columns[j];
        if (blanksRepeatingKey(column, edition))
            continue;
        const int32_t col = c0 + static_cast<int32_t>(j);
        const std::u16string letters = GetExcelCol(col);
        auto range = sheet.range(letters + number(h) + u":" + letters + number(r));
        if (column.Dtyp == u'N') {
            range.setNumberFormat(column.Frmt);
            if (column.Lt == u'Y')
                sheet.setFormulaR1C1(r, col, u"=SUM(R[-" + number(r - h - 1) + u"]C:R[-1]C)", sums[j]);
        }
        // A column without a font keeps the sheet's font rather than failing the export.
        if (const std::u16string font = withoutFontTag(column.FontTag); !font.empty())
            range.setFontName(font);
    }
}

void drawBorders(Worksheet& sheet, int32_t h, int32_t r, int32_t lastColumn)
{
    auto table = sheet.range(u"A" + number(h) + u":" + GetExcelCol(lastColumn) + number(r));
    for (const int index : { platform::sheet::border::EdgeTop, platform::sheet::border::EdgeBottom,
             platform::sheet::border::EdgeRight, platform::sheet::border::EdgeLeft,
             platform::sheet::border::InsideVertical, platform::sheet::border::InsideHorizontal })
        table.setBorderLineStyle(index, platform::sheet::linestyle::Continuous);
}

// Everything but the file name, under the hourglass. Returns the heading row.
int32_t fillSheet(Worksheet& sheet, std::span<const ColumnFormat> columns, Recordset& Rs, ExcelExportRequest& request,
    settings::Edition edition)
{
    const platform::ui::Hourglass hourglass;
    const int32_t c0 = request.Srno > 0 ? 2 : 1;
    const int32_t h = writeTitles(sheet, request);
    writeHeading(sheet, h, c0, columns, request.Srno > 0);
    std::vector<double> sums(columns.size(), 0.0);
    const int32_t r = writeRecords(sheet, h + 1, c0, columns, Rs, request, sums);
    formatColumns(sheet, h, r, c0, columns, sums, edition);
    drawBorders(sheet, h, r, static_cast<int32_t>(columns.size()) + c0 - 1);
    setPageSetup(sheet, request);
    return h;
}

}  // namespace

void Excel_Export(ColumnFormatList& formats, Recordset& Rs, ExcelExportRequest& request, settings::Edition edition)
{
    const std::span<const ColumnFormat> columns = formats.columns();
    const size_t sheetColumns = columns.size() + (request.Srno > 0 ? 1 : 0);
    if (columns.empty())
        throw AutomationError(automation::err::InvalidProcedureCall,
            u"The column format list has no columns: there is nothing to export");
    if (sheetColumns > MaxSheetColumns)
        throw AutomationError(automation::err::InvalidProcedureCall,
            u"A sheet holds at most 256 columns; this report needs " + number(sheetColumns));

    auto workbook = platform::sheet::Workbook::create();
    Worksheet& sheet = workbook->sheet(1);
    const int32_t h = fillSheet(sheet, columns, Rs, request, edition);

    if (edition == settings::Edition::Current) {
        if (request.Excel_FileName.empty())
            request.Excel_FileName = askForFileName();
        if (request.Excel_FileName.empty()) {
            workbook->close();
            platform::ui::ui().messageBox(
                NoFileNameMessage, platform::ui::msgbox::OkOnly, settings::projectName(edition));
            return;
        }
    }
    sheet.pageSetup().PrintTitleRows = u"$1:$" + number(h);
    workbook->saveAs(platform::fs::mapPath(request.Excel_FileName));
    workbook->close();
}

}  // namespace vm::reports
