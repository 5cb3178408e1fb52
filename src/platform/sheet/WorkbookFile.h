#pragma once

#include <filesystem>

// Saving a sheet as an OOXML workbook with libxlsxwriter.
namespace vm::platform::sheet {

struct SheetModel;

/// Writes `sheet` to `path` as described at Workbook::saveAs: checks the page setup
/// first, streams the cells row by row in libxlsxwriter's constant-memory mode with one
/// format per distinct style, and renames the finished temporary file over `path`.
/// Raises 1004 on any failure, leaving nothing behind.
void writeWorkbookFile(SheetModel& sheet, const std::filesystem::path& path);

}  // namespace vm::platform::sheet
