#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// R1C1 formulas as the spreadsheet application takes them, turned into A1 formulas.
namespace vm::platform::sheet {

/// The A1 form of `formula` entered in cell (row, column), both 1-based.
///
/// References: "RC" (this cell), "R[-1]C[2]" (relative), "R2C3" (absolute, written
/// "$C$2"), mixed forms ("R[-1]C2" is "$B6" in C7), ranges of them ("R[-3]C:R[-1]C" is
/// "B4:B6" in B7; the corners are kept in the order given), whole rows ("R[1]", "R2:R4",
/// written "8:8", "$2:$4") and whole columns ("C[-1]", "C2", written "A:A", "$B:$B").
/// R and C are read in either case, and only where they stand alone: "ROUND(" and
/// "COUNT(" are function names, not references. Text inside string literals ("...")
/// and quoted sheet names ('...') is left alone. A reference that falls outside the
/// sheet raises 1004.
std::u16string r1c1ToA1(std::u16string_view formula, int32_t row, int32_t column);

}  // namespace vm::platform::sheet
