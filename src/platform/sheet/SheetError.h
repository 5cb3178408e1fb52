#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "automation/AutomationError.h"

// The failures of the workbook model, each raised as automation error 1004 (the
// spreadsheet application's "application-defined or object-defined error") with a
// description that says what was wrong. The texts are here; a failed save adds the
// system's or the writer's reason.
namespace vm::platform::sheet {

/// Raises 1004 with `description` (UTF-8).
[[noreturn]] void raiseSheetError(std::string_view description);

[[noreturn]] void raiseCellOutsideSheet(long long row, long long column);
[[noreturn]] void raiseBadAddress(std::u16string_view address);
[[noreturn]] void raiseBadPrintTitleRows(std::u16string_view rows);
[[noreturn]] void raiseReferenceOutsideSheet(std::u16string_view reference, long long row, long long column);
[[noreturn]] void raiseWorkbookClosed();
[[noreturn]] void raiseColumnOutsideSheet(long long column);
[[noreturn]] void raiseBadColumnWidth(double width);
[[noreturn]] void raiseTextTooLong(size_t length, size_t limit);
[[noreturn]] void raiseFormulaTooLong(size_t length, size_t limit);
[[noreturn]] void raiseUnusableValue(std::string_view typeName);
[[noreturn]] void raiseNotFinite();
[[noreturn]] void raiseBadBorderIndex(int index);
[[noreturn]] void raiseBadLineStyle(int style);
[[noreturn]] void raiseBadPaperSize(int paperSize);
[[noreturn]] void raiseBadOrientation(int orientation);
[[noreturn]] void raiseFooterTooLong(size_t length, size_t limit);
[[noreturn]] void raiseFooterPicture(std::string_view code);
[[noreturn]] void raiseCannotSave(const std::filesystem::path& path, std::string_view reason);

}  // namespace vm::platform::sheet
