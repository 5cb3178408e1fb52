#include "reports/TextReportLines.h"

#include "automation/AutomationError.h"
#include "automation/Format.h"
#include "automation/Text.h"
#include "util/CharacterFilter.h"
#include "util/TextColumns.h"

namespace vm::reports {

namespace {

constexpr std::u16string_view SerialBlanks = u"     ";

std::u16string serialPrefix(SerialColumn serial, std::u16string_view prefix)
{
    return serial == SerialColumn::Yes ? std::u16string(prefix) : std::u16string();
}

size_t columnWidth(const ColumnFormat& column)
{
    const int width = column.Sz + column.Spc;
    if (width < 0)
        automation::raise(automation::err::InvalidProcedureCall);
    return static_cast<size_t>(width);
}

// Totals are formatted as decimal numbers: the 15 significant digits that Format reads
// from a Double hide the binary residue of long sums.
void appendTotalCell(std::u16string& line, const ColumnFormat& column, double total)
{
    appendNumberCell(line, column, automation::Format(automation::Variant(total), column.Frmt));
}

}  // namespace

void appendCell(std::u16string& line, const ColumnFormat& column, std::u16string_view text)
{
    line += column.Ali == u'L' ? util::TxtL(text, column.Sz) : util::TxtR(text, column.Sz);
    line.append(column.Spc, u' ');
}

void appendNumberCell(std::u16string& line, const ColumnFormat& column, std::u16string_view text)
{
    const std::u16string_view shown = automation::trim(text);
    if (column.Sz >= 0 && shown.size() > static_cast<size_t>(column.Sz))
        appendCell(line, column, std::u16string(static_cast<size_t>(column.Sz), u'#'));
    else
        appendCell(line, column, text);
}

void appendDataCell(std::u16string& line, const ColumnFormat& column, std::u16string_view text)
{
    appendCell(line, column, util::withoutControlCharacters(text));
}

void appendBlankCell(std::u16string& line, const ColumnFormat& column)
{
    line.append(columnWidth(column), u' ');
}

std::u16string headingLine(std::span<const ColumnFormat> columns, SerialColumn serial)
{
    std::u16string line = serialPrefix(serial, u"   # ");
    for (const auto& column : columns)
        appendCell(line, column, column.fHeder);
    return line;
}

std::u16string pageTotalLine(std::span<const ColumnFormat> columns, SerialColumn serial)
{
    std::u16string line = serialPrefix(serial, SerialBlanks);
    for (const auto& column : columns) {
        if (column.AllPageTot == u'Y')
            appendTotalCell(line, column, column.RunningTotal);
        else
            appendBlankCell(line, column);
    }
    return line;
}

std::u16string finalTotalLine(std::span<const ColumnFormat> columns, SerialColumn serial)
{
    std::u16string line = serialPrefix(serial, SerialBlanks);
    for (const auto& column : columns) {
        if (column.Lt == u'Y')
            appendTotalCell(line, column, column.RunningTotal);
        else
            appendBlankCell(line, column);
    }
    return line;
}

GroupTotalLines takeGroupTotals(std::span<ColumnFormat> columns, GroupLevel level, SerialColumn serial)
{
    const bool inner = level == GroupLevel::Inner;
    const char16_t ruleCharacter = inner ? u'-' : u'=';
    GroupTotalLines lines { serialPrefix(serial, SerialBlanks), serialPrefix(serial, SerialBlanks) };
    for (auto& column : columns) {
        const bool totalled = !(inner ? column.GTot1 : column.GTot2).empty();
        if (totalled) {
            appendTotalCell(lines.total, column, inner ? column.Group1Total : column.Group2Total);
            lines.rule.append(columnWidth(column), ruleCharacter);
        } else {
            appendBlankCell(lines.total, column);
            appendBlankCell(lines.rule, column);
        }
    }
    for (auto& column : columns)
        (inner ? column.Group1Total : column.Group2Total) = 0;
    return lines;
}

}  // namespace vm::reports
