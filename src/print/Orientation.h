#pragma once

#include <cstdint>
#include <string_view>

// The module Orient: the stored default orientation and paper size of the current
// printer (platform/spool/PrinterSettings).
namespace vm::print {

/// Shown when the current printer's stored settings cannot be read.
inline constexpr std::u16string_view PrinterSettingNotSet = u"PRinter Setting No Set..";

/// Stores landscape (`PL` = "L", exactly) or portrait (any other text) as the current
/// printer's default orientation and, when `Page_Sz` > 0, the Windows paper-size number
/// `Page_Sz` as its paper size; the stored duplex becomes 1 (one-sided) with them.
/// Nothing is stored, and nothing happens, when there is no current printer or when the
/// printer already has that orientation and `Page_Sz` is 0 or less or equals its paper
/// size. When the settings cannot be read, shows PrinterSettingNotSet (OK button, the
/// component's title "VM003") and stores nothing. A failed store is not reported: the
/// stored defaults then stay as they were.
void SetPrinterOrientation(std::u16string_view PL, int16_t Page_Sz);

}  // namespace vm::print
