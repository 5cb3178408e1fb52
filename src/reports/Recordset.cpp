/*
 * Implements Recordset's checked accessors. Each checks the ordinal, the name or the current
 * record and raises the platform's data-access error before handing over to the derived nameAt or
 * valueAt.
 */
#include "reports/Recordset.h"

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace vm::reports {

using automation::AutomationError;

namespace {

[[noreturn]] void raiseItemNotFound()
{
    throw AutomationError(adoerr::ItemNotFound,
        u"Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

}  // namespace

void raiseNoCurrentRecord()
{
    throw AutomationError(adoerr::NoCurrentRecord,
        u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
        u"record.");
}

std::u16string Recordset::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        raiseItemNotFound();
    return nameAt(index);
}

// The search stops at the first match, so with fields "Qty" and "QTY" the lower ordinal wins.
std::optional<int> Recordset::fieldIndex(std::u16string_view name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (automation::equalsIgnoreCase(nameAt(i), name))
            return i;
    }
    return std::nullopt;
}

automation::Variant Recordset::value(int index) const
{
    // The ordinal is checked before EOF, so a bad ordinal at EOF raises 3265, not 3021.
    if (index < 0 || index >= fieldCount())
        raiseItemNotFound();
    if (isEOF())
        raiseNoCurrentRecord();
    return valueAt(index);
}

automation::Variant Recordset::value(std::u16string_view name) const
{
    const auto index = fieldIndex(name);
    if (!index)
        raiseItemNotFound();
    return value(*index);
}

}  // namespace vm::reports
