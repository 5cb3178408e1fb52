#pragma once

#include <memory>
#include <string_view>

#include "reports/Recordset.h"

namespace vm::reports {

/// Runs one SQL query on an SQLite database file (path mapped as hosts name paths),
/// opened read-only, and reads its rows lazily: one step of the query per MoveNext,
/// only the current record held, so memory does not grow with the number of records.
/// MoveFirst runs the query again; MoveLast steps to its end; RecordCount, unless a
/// MoveLast has already counted, counts by running the query once more on the side.
///
/// Values by storage class: INTEGER is a Long, or a Double when it does not fit 32
/// bits; REAL a Double; TEXT a String; NULL is Null; BLOB an Array of Bytes. TEXT of
/// the form "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" becomes a Date only in a column whose
/// declared type names DATE (DATE, DATETIME); elsewhere it stays text.
///
/// Errors: a missing file raises 53. A file that is not a database, SQL that does not
/// prepare (or holds more than one statement) and a failing step raise 5 with SQLite's
/// message as the description.
std::shared_ptr<Recordset> openSqliteRecordset(std::u16string_view path, std::u16string_view sql);

}  // namespace vm::reports
