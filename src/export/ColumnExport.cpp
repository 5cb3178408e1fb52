#include "export/ColumnExport.h"

#include <algorithm>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "automation/Variant.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "print/LineReader.h"
#include "util/CharacterFilter.h"

namespace vm::exporters {

namespace {

// An amount as a print file shows it: a sign, digits with optional thousands commas and
// decimals ("-1,23,456.00"). A leading zero makes it a code ("00123"), kept as text.
bool isPrintedAmount(std::u16string_view text)
{
    size_t i = text.empty() || (text[0] != u'-' && text[0] != u'+') ? 0 : 1;
    const size_t digitsStart = i;
    while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || (text[i] == u',' && i > digitsStart)))
        ++i;
    const size_t integerEnd = i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
    }
    const bool hasDigit = integerEnd > digitsStart || i > integerEnd + 1;
    const bool leadingZero = integerEnd - digitsStart > 1 && text[digitsStart] == u'0';
    return hasDigit && !leadingZero && i == text.size() && text.back() != u',';
}

// The cell of a piece of a line: the printer's control bytes left out, and a printed
// amount as a number.
automation::Variant cellValue(std::u16string_view piece)
{
    const std::u16string text = util::withoutControlCharacters(piece);
    const std::u16string_view trimmed = automation::trim(text);
    if (isPrintedAmount(trimmed))
        return automation::CDbl(std::u16string(trimmed));
    return text;
}

}  // namespace

void cutIntoColumns(const std::filesystem::path& printFile, std::span<const int16_t> marks,
    platform::sheet::Worksheet& sheet, const std::function<void(int32_t nextRow)>& afterLine)
{
    print::LineReader lines(printFile);
    const auto& codePage = platform::fs::systemCodePage();
    int32_t row = 1;
    while (const auto bytes = lines.next()) {
        const std::u16string line = codePage.decode(*bytes);
        for (size_t i = 0; i + 1 < marks.size(); ++i) {
            const int32_t start = marks[i] + 1;
            const int32_t length = i == 0 ? marks[1] : marks[i + 1] - marks[i];
            if (length < 0 || start < 1)
                continue;
            const size_t from = std::min<size_t>(start - 1, line.size());
            sheet.setValue(row, static_cast<int32_t>(i) + 1, cellValue(line.substr(from, length)));
        }
        ++row;
        afterLine(row);
    }
}

}  // namespace vm::exporters
