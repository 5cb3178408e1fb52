#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "platform/sheet/Workbook.h"

namespace vm::exporters {

/// Cuts every line of the print file `printFile` (lines end at CR or CR LF; bytes are
/// read in the system code page) into the cells of one sheet row, row 1 for the first
/// line: for i from 0 to the last mark entry − 1, the cell in column i + 1 holds the
/// characters from entry i + 1 (1-based) for entry 1 characters when i is 0, else for
/// entry i+1 − entry i. A cell whose length is negative stays empty; one past the end of
/// the line gets empty text. `afterLine` runs after each line with the next row number
/// (the window shows it and lets pending events run). File errors raise AutomationError.
void cutIntoColumns(const std::filesystem::path& printFile, std::span<const int16_t> marks,
    platform::sheet::Worksheet& sheet, const std::function<void(int32_t nextRow)>& afterLine);

}  // namespace vm::exporters
