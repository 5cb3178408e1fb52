#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "automation/Variant.h"

// The data access the report generators and the format loader rely on: a table of
// named columns and rows, read one current record at a time.
namespace vm::reports {

/// Error numbers of the data-access platform that recordsets raise.
namespace adoerr {
/// "Either BOF or EOF is True, ...": a value read or a MoveNext with no current record.
inline constexpr int NoCurrentRecord = 3021;
/// "Item cannot be found ...": a field name or ordinal that the recordset does not have.
inline constexpr int ItemNotFound = 3265;
}  // namespace adoerr

/// A recordset positioned on one current record. A freshly opened recordset stands on
/// its first record (or at EOF when it has none). Field ordinals count from 0. Values
/// keep their types: Null, numbers, text, dates. Errors are AutomationError.
class Recordset {
public:
    virtual ~Recordset() = default;

    /// Goes to the first record; on an empty recordset EOF stays true (no error).
    virtual void MoveFirst() = 0;
    /// Steps to the next record, or to EOF after the last one. Raises 3021 at EOF.
    virtual void MoveNext() = 0;
    /// Goes to the last record; on an empty recordset EOF stays true (no error).
    virtual void MoveLast() = 0;
    /// The true number of records, wherever the recordset stands.
    virtual int32_t RecordCount() = 0;
    /// True once the last record has been passed, and on an empty recordset. (Not
    /// named EOF: that is a macro of the C library.)
    virtual bool isEOF() const = 0;

    virtual int fieldCount() const = 0;
    /// The name of field `index`; raises 3265 outside 0 .. fieldCount() - 1.
    std::u16string fieldName(int index) const;
    /// The ordinal of the field named `name` (letter case ignored; the first of equal
    /// names), or nothing.
    std::optional<int> fieldIndex(std::u16string_view name) const;

    /// The value of a field in the current record. Raises 3265 for an ordinal or name
    /// the recordset does not have, 3021 at EOF.
    automation::Variant value(int index) const;
    automation::Variant value(std::u16string_view name) const;

private:
    // Called with a valid ordinal only (and, for valueAt, a current record).
    virtual std::u16string nameAt(int index) const = 0;
    virtual automation::Variant valueAt(int index) const = 0;
};

/// Raises the platform's 3021 (no current record).
[[noreturn]] void raiseNoCurrentRecord();

}  // namespace vm::reports
