/*
 * Builds the description for each failure of the workbook model and throws it through
 * raiseSheetError as an AutomationError with code sheeterr::ApplicationDefined. Each raise
 * function formats its arguments into English text held as UTF-8, converted with fromUtf8 only at
 * the throw. Callers' UTF-16 input, such as addresses and formula references, is put through
 * toUtf8 on the way in. None of these functions returns.
 */
#include "platform/sheet/SheetError.h"

#include <cstdio>

#include "automation/Text.h"
#include "platform/sheet/Workbook.h"

namespace vm::platform::sheet {

using automation::AutomationError;
using automation::fromUtf8;
using automation::toUtf8;

namespace {

std::string number(double value)
{
    char text[32];
    // %g keeps the text short: 300 prints as "300", 255.5 as "255.5", and 32 bytes hold any double
    // printed this way.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void raiseSheetError(std::string_view description)
{
    throw AutomationError(sheeterr::ApplicationDefined, fromUtf8(description));
}

void raiseCellOutsideSheet(long long row, long long column)
{
    raiseSheetError("Cell (row " + std::to_string(row) + ", column " + std::to_string(column)
        + ") is outside the sheet: rows run from 1 to 1048576 and columns from 1 to 16384");
}

void raiseBadAddress(std::u16string_view address)
{
    // The address is quoted as the caller passed it, so an empty one shows as "".
    raiseSheetError("\"" + toUtf8(address) + "\" is not a cell or range address such as \"B4\" or \"A3:IV3\"");
}

void raiseBadPrintTitleRows(std::u16string_view rows)
{
    raiseSheetError("PrintTitleRows \"" + toUtf8(rows) + "\" is not a range of rows such as \"$1:$3\"");
}

void raiseReferenceOutsideSheet(std::u16string_view reference, long long row, long long column)
{
    // reference is the R1C1 text of the failing reference; row and column are the cell whose
    // formula holds it.
    raiseSheetError("The reference " + toUtf8(reference) + " in the formula of cell (row " + std::to_string(row)
        + ", column " + std::to_string(column) + ") falls outside the sheet");
}

void raiseWorkbookClosed()
{
    raiseSheetError("The workbook is closed");
}

void raiseColumnOutsideSheet(long long column)
{
    raiseSheetError("Column " + std::to_string(column) + " is outside the sheet: columns run from 1 to 16384");
}

void raiseBadColumnWidth(double width)
{
    // Worksheet::setColumnWidth sends NaN here too, and %g prints it as nan.
    raiseSheetError("A column width of " + number(width) + " characters is outside 0 to 255");
}

void raiseTextTooLong(size_t length, size_t limit)
{
    raiseSheetError("A text of " + std::to_string(length) + " characters does not fit in a cell (at most "
        + std::to_string(limit) + ")");
}

void raiseFormulaTooLong(size_t length, size_t limit)
{
    raiseSheetError("A formula of " + std::to_string(length) + " characters is longer than the " + std::to_string(limit)
        + " a cell takes");
}

void raiseUnusableValue(std::string_view typeName)
{
    raiseSheetError("A cell cannot hold a value of type " + std::string(typeName));
}

void raiseNotFinite()
{
    raiseSheetError("A cell cannot hold a number that is not finite");
}

void raiseBadBorderIndex(int index)
{
    raiseSheetError("Border index " + std::to_string(index)
        + " is not one of 7 (left edge), 8 (top edge), 9 (bottom edge), 10 (right edge), 11 (inside vertical) "
          "or 12 (inside horizontal)");
}

void raiseBadLineStyle(int style)
{
    raiseSheetError("Line style " + std::to_string(style)
        + " is not one of 1 (continuous), -4142 (none), -4115 (dash), -4118 (dot), -4119 (double), 4 (dash dot), "
          "5 (dash dot dot) or 13 (slanted dash dot)");
}

void raiseBadPaperSize(int paperSize)
{
    raiseSheetError("PaperSize " + std::to_string(paperSize) + " is not a paper size (0 to 255; 9 is A4)");
}

void raiseBadOrientation(int orientation)
{
    raiseSheetError("Orientation " + std::to_string(orientation) + " is neither 1 (portrait) nor 2 (landscape)");
}

void raiseFooterTooLong(size_t length, size_t limit)
{
    // length counts all three sections together in the joined &L...&C...&R... form, not one
    // section.
    raiseSheetError("The footers come to " + std::to_string(length)
        + " characters as \"&L...&C...&R...\"; a sheet's "
          "footer holds at most "
        + std::to_string(limit));
}

void raiseFooterPicture(std::string_view code)
{
    raiseSheetError(
        "The footer holds the picture code " + std::string(code) + ", but a sheet saved here has no pictures");
}

void raiseCannotSave(const std::filesystem::path& path, std::string_view reason)
{
    // reason comes from the failed save and follows the quoted path after a colon.
    raiseSheetError("Cannot save the workbook as \"" + path.string() + "\": " + std::string(reason));
}

}  // namespace vm::platform::sheet
