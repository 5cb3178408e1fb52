#pragma once

#include <memory>
#include <string_view>

#include "reports/Recordset.h"

namespace vm::reports {

/// Opens a comma-separated file (path mapped as hosts name paths) as a recordset. The
/// first record holds the field names; every other record must have as many fields
/// (else 5). Text is UTF-8 (a leading byte-order mark is skipped) when it is valid
/// UTF-8, else the system code page.
///
/// Values are typed from the text of an unquoted field: empty is Null; a decimal
/// number ("12", "-3.5", "1e3") is a Long when it is whole and fits 32 bits, else a
/// Double; "YYYY-MM-DD" (optionally with " HH:MM:SS") is a Date; anything else is a
/// String. Whole numbers written with a leading zero ("007") stay text, as codes do.
/// A quoted field is always a String, so "" is an empty text rather than Null.
///
/// The file is read whole when opened; a missing file raises 53.
std::shared_ptr<Recordset> openCsvRecordset(std::u16string_view path);

}  // namespace vm::reports
