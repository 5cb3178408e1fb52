#pragma once

#include "automation/Variant.h"

namespace vm::reports {

/// The number at the start of a field's text, as the platform's Val reads it; 0 for
/// Null or text without a number. A Double counts with the 15 significant digits its
/// text holds; an infinite or not-a-number Double raises Overflow (6), one rule for the
/// text, HTML and workbook reports.
double leadingNumber(const automation::Variant& value);

}  // namespace vm::reports
