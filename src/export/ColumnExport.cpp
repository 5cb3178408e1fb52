#include "export/ColumnExport.h"

#include <algorithm>

#include "automation/Variant.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "print/LineReader.h"

namespace vm::exporters {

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
            sheet.setValue(row, static_cast<int32_t>(i) + 1, line.substr(from, length));
        }
        ++row;
        afterLine(row);
    }
}

}  // namespace vm::exporters
