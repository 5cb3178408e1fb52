/*
 * Implements the automation-facing Workbook, Worksheet and Range over a SheetModel owned by the
 * worksheet. Each call checks and converts its arguments, then records the result in the model.
 * Cell values and fonts go to the cell store, range formats to RangeFormats with a fresh change
 * number, and column widths and page setup are stored directly. Most entry points go through
 * Worksheet::model, which raises once close has released the model. saveAs hands the model to
 * writeWorkbookFile.
 */
#include "platform/sheet/Workbook.h"

#include <cmath>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/sheet/R1C1Formula.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/WorkbookFile.h"

namespace vm::platform::sheet {

using automation::Variant;
using automation::VarType;

namespace {

// The spreadsheet application's limits on one cell, in UTF-16 units.
constexpr size_t maxTextLength = 32767;
// Limits are compared with UTF-16 lengths: a formula after conversion to A1, a text as given.
constexpr size_t maxFormulaLength = 8192;
constexpr double maxColumnWidth = 255;

// The spreadsheet counts 1900 as a leap year: its serial numbers before 1 March 1900
// are one less than the platform's.
constexpr double firstTrueSerial = 61;

double spreadsheetSerial(double serial)
{
    // Example: platform serial 60 becomes 59, 61 stays 61, and 0 or a time below 1 is left alone.
    return serial >= 1 && serial < firstTrueSerial ? serial - 1 : serial;
}

double finite(double value)
{
    // Infinities and NaN raise before anything is stored, so the cell keeps its old value.
    if (!std::isfinite(value))
        raiseNotFinite();
    return value;
}

}  // namespace

// Range

Range::Range(Worksheet& sheet, int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn)
    : m_sheet(&sheet)
    , m_firstRow(firstRow)
    , m_firstColumn(firstColumn)
    , m_lastRow(lastRow)
    , m_lastColumn(lastColumn)
{ }

namespace {

void addFormat(
    SheetModel& model, const CellRect& rect, RangeFormat::Property property, int32_t value, int32_t borderIndex = 0)
{
    // Each format takes the next change number on the counter cell fonts also use, so sequences
    // compare across both.
    model.ranges.add({ .rect = rect,
        .property = property,
        .value = value,
        .borderIndex = borderIndex,
        .sequence = model.nextChange() });
}

}  // namespace

void Range::setBold(bool bold)
{
    addFormat(m_sheet->model(), { m_firstRow, m_firstColumn, m_lastRow, m_lastColumn }, RangeFormat::Property::Bold,
        bold ? 1 : 0);
}

void Range::setFontName(std::u16string_view name)
{
    SheetModel& model = m_sheet->model();
    addFormat(model, { m_firstRow, m_firstColumn, m_lastRow, m_lastColumn }, RangeFormat::Property::Font,
        model.fonts.intern(automation::toUtf8(name)));
}

void Range::setNumberFormat(std::u16string_view pattern)
{
    SheetModel& model = m_sheet->model();
    addFormat(model, { m_firstRow, m_firstColumn, m_lastRow, m_lastColumn }, RangeFormat::Property::NumberFormat,
        model.numberFormats.intern(automation::toUtf8(pattern)));
}

void Range::setBorderLineStyle(int index, int style)
{
    SheetModel& model = m_sheet->model();
    // The index is checked before the style, so a call with both wrong reports the index.
    if (index < border::EdgeLeft || index > border::InsideHorizontal)
        raiseBadBorderIndex(index);
    if (!isLineStyle(style))
        raiseBadLineStyle(style);
    addFormat(
        model, { m_firstRow, m_firstColumn, m_lastRow, m_lastColumn }, RangeFormat::Property::Border, style, index);
}

// Worksheet

Worksheet::Worksheet()
    : m_model(std::make_unique<SheetModel>())
{ }

Worksheet::~Worksheet() = default;

SheetModel& Worksheet::model()
{
    // m_model is null only after Workbook::close, so every later use of the sheet raises the
    // closed-workbook error.
    if (!m_model)
        raiseWorkbookClosed();
    return *m_model;
}

void Worksheet::setValue(int32_t row, int32_t column, const Variant& value)
{
    SheetModel& sheet = model();
    // The model is fetched first, so a closed workbook is reported before a bad cell address.
    checkCell(row, column);
    CellSpill& cells = sheet.cells;
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: cells.putBlank(row, column); break;
    // Booleans are stored as 1 or 0 and kept apart from numbers by CellKind::Boolean.
    case VarType::Boolean: cells.putNumber(row, column, CellKind::Boolean, value.boolean() ? 1 : 0); break;
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    // Every numeric type goes through CDbl, so Currency and Single arrive as double.
    case VarType::Currency: cells.putNumber(row, column, CellKind::Number, finite(automation::CDbl(value))); break;
    case VarType::Date: {
        const double serial = finite(value.date().serial);
        // The spreadsheet has no dates before its day 0: keep such a date as its text.
        if (serial < 0)
            cells.putText(row, column, automation::toUtf8(automation::formatDate(value.date())));
        else
            cells.putNumber(row, column, CellKind::Date, spreadsheetSerial(serial));
        break;
    }
    case VarType::String:
        // The length is that of the UTF-16 string, checked before the UTF-8 conversion.
        if (value.string().size() > maxTextLength)
            raiseTextTooLong(value.string().size(), maxTextLength);
        cells.putText(row, column, automation::toUtf8(value.string()));
        break;
    case VarType::Object:
    case VarType::Array:
    // Object, Array and Missing raise, leaving the cell unchanged.
    case VarType::Missing: raiseUnusableValue(automation::typeName(value.type()));
    }
}

void Worksheet::setFontName(int32_t row, int32_t column, std::u16string_view name)
{
    SheetModel& sheet = model();
    checkCell(row, column);
    // The change number is taken after interning, on the counter range formats also use.
    sheet.cells.putFont(row, column, sheet.fonts.intern(automation::toUtf8(name)), sheet.nextChange());
}

void Worksheet::setFormulaR1C1(int32_t row, int32_t column, std::u16string_view formula, double result)
{
    SheetModel& sheet = model();
    checkCell(row, column);
    // Without a leading '=' the text is stored as a plain value and meets the text length check,
    // not the formula one.
    if (!formula.starts_with(u'=')) {
        setValue(row, column, Variant(formula));
        return;
    }
    // Conversion raises for a reference outside the sheet; the length limit applies to the A1
    // text, which may be longer or shorter than the R1C1 input.
    const std::u16string a1 = r1c1ToA1(formula, row, column);
    if (a1.size() > maxFormulaLength)
        raiseFormulaTooLong(a1.size(), maxFormulaLength);
    sheet.cells.putFormula(row, column, automation::toUtf8(a1), result);
}

void Worksheet::setColumnWidth(int32_t column, double width)
{
    SheetModel& sheet = model();
    if (column < 1 || column > MaxColumns)
        raiseColumnOutsideSheet(column);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(width >= 0 && width <= maxColumnWidth))
        raiseBadColumnWidth(width);
    sheet.columnWidths[column] = width;
}

Range Worksheet::range(std::u16string_view address)
{
    // Called only for its closed-workbook check.
    model();
    const CellRect rect = parseA1Range(address);
    return Range(*this, rect.firstRow, rect.firstColumn, rect.lastRow, rect.lastColumn);
}

PageSetup& Worksheet::pageSetup()
{
    return model().pageSetup;
}

// Workbook

Workbook::Workbook() = default;

Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::create()
{
    return std::unique_ptr<Workbook>(new Workbook());
}

Worksheet& Workbook::sheet(int index)
{
    m_sheet.model();
    // Only index 1 is served, after the closed check; any other index raises subscript out of
    // range.
    if (index != 1)
        automation::raise(automation::err::SubscriptOutOfRange);
    return m_sheet;
}

void Workbook::saveAs(const std::filesystem::path& path)
{
    writeWorkbookFile(m_sheet.model(), path);
}

void Workbook::close()
{
    // Releasing the model makes every later call through model() raise, while the Workbook and its
    // Worksheet objects stay alive.
    m_sheet.m_model.reset();
}

}  // namespace vm::platform::sheet
