/*
 * Reads and writes A1 addresses. A column is written as letters in bijective base 26 and a row as
 * digits, and either may be preceded by '$'. The parsers walk the text by position with small
 * helpers and bound rows and columns to the sheet while reading. Malformed text raises the sheet's
 * errors.
 */
#include "platform/sheet/CellAddress.h"

#include <algorithm>
#include <optional>

#include "platform/sheet/SheetError.h"

namespace vm::platform::sheet {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int letterValue(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 1;
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 1;
    return 0;
}

// Reads a number of up to 7 digits (enough for any row) at `pos`; none when there is
// no digit or too many to be a row.
std::optional<int32_t> readRowNumber(std::u16string_view text, size_t& pos)
{
    const size_t start = pos;
    long long value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        // Seven digits cover MaxRows; stopping at an eighth digit keeps `value` bounded on long
        // runs of digits.
        if (pos - start == 7)
            return std::nullopt;
        value = value * 10 + (text[pos] - u'0');
        ++pos;
    }
    // Zero and values above MaxRows fail; leading zeros are accepted, so "007" reads as row 7.
    if (pos == start || value < 1 || value > MaxRows)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

struct Cell {
    int32_t row;
    int32_t column;
};

// "B4", "$B$4": the whole of `text`.
std::optional<Cell> parseCell(std::u16string_view text)
{
    size_t pos = 0;
    if (pos < text.size() && text[pos] == u'$')
        ++pos;
    long long column = 0;
    const size_t lettersStart = pos;
    while (pos < text.size() && letterValue(text[pos]) != 0) {
        if (pos - lettersStart == 3)
            return std::nullopt;
        // Example: "XFD" gives (24 × 26 + 6) × 26 + 4 = 16384, which is MaxColumns.
        column = column * 26 + letterValue(text[pos]);
        ++pos;
    }
    if (pos == lettersStart || column > MaxColumns)
        return std::nullopt;
    if (pos < text.size() && text[pos] == u'$')
        ++pos;
    const auto row = readRowNumber(text, pos);
    // The row must end the text, so any trailing character, a second colon included, makes the
    // cell invalid.
    if (!row || pos != text.size())
        return std::nullopt;
    return Cell { *row, static_cast<int32_t>(column) };
}

}  // namespace

void checkCell(long long row, long long column)
{
    if (!isOnSheet(row, column))
        raiseCellOutsideSheet(row, column);
}

std::string columnName(int32_t column)
{
    std::string letters;
    // Bijective base 26 has no zero digit, hence the -1 before both the digit and the division.
    // Example: 28 gives 'B', then the rest 1 gives 'A', so the result is "AB". Zero or a negative
    // column gives an empty string.
    for (int32_t rest = column; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return letters;
}

std::string a1Reference(int32_t row, int32_t column, Anchor rowAnchor, Anchor columnAnchor)
{
    std::string text;
    if (columnAnchor == Anchor::Absolute)
        text += '$';
    text += columnName(column);
    if (rowAnchor == Anchor::Absolute)
        text += '$';
    text += std::to_string(row);
    return text;
}

CellRect parseA1Range(std::u16string_view address)
{
    const size_t colon = address.find(u':');
    const auto first = parseCell(address.substr(0, colon));
    // Without a colon, substr(0, npos) is the whole address and the range is that one cell.
    const auto last = colon == std::u16string_view::npos ? first : parseCell(address.substr(colon + 1));
    if (!first || !last)
        raiseBadAddress(address);
    // The corners are put in order, so "B9:B3" becomes rows 3 to 9.
    return CellRect { std::min(first->row, last->row), std::min(first->column, last->column),
        std::max(first->row, last->row), std::max(first->column, last->column) };
}

RowSpan parsePrintTitleRows(std::u16string_view rows)
{
    size_t pos = 0;
    auto readRow = [&]() -> std::optional<int32_t> {
        if (pos < rows.size() && rows[pos] == u'$')
            ++pos;
        return readRowNumber(rows, pos);
    };
    const auto first = readRow();
    // Both rows and the colon between them are required; a single row raises the error.
    if (!first || pos >= rows.size() || rows[pos] != u':')
        raiseBadPrintTitleRows(rows);
    ++pos;
    const auto last = readRow();
    if (!last || pos != rows.size())
        raiseBadPrintTitleRows(rows);
    return RowSpan { std::min(*first, *last), std::max(*first, *last) };
}

}  // namespace vm::platform::sheet
