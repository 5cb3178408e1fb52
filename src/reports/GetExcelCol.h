#pragma once

#include <cstdint>
#include <string>

namespace vm::reports {

/// The spreadsheet's letters of column `col` (1-based): 1 "A", 26 "Z", 27 "AA", 260 "IZ";
/// 261 and more give an empty text. Columns below 1 give the character of code
/// `col` + 64 ("@" for 0); below -64 there is no such character: error 5.
std::u16string GetExcelCol(int32_t col);

}  // namespace vm::reports
