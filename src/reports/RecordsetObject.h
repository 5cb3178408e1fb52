#pragma once

#include <memory>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "reports/Recordset.h"

namespace vm::reports {

/// A recordset as a late-bound object, the form in which hosts hand recordsets to the
/// component. Members: MoveFirst, MoveNext, MoveLast, RecordCount, EOF and Fields.
/// Fields gives a collection with Count and Item(index or name) (its default member);
/// an Item is a field with Name and Value (its default member). Fields(x) and the
/// recordset's own default member with an argument give the item at once, so
/// Rst.Fields("Qty").Value, Rst.Fields(0).Name and Rst("Qty") all work. Fields and
/// items share the recordset: a Value read later gives the then-current record's value.
class RecordsetObject : public automation::Object {
public:
    explicit RecordsetObject(std::shared_ptr<Recordset> recordset)
        : m_recordset(std::move(recordset))
    { }

    std::u16string className() const override { return u"Recordset"; }
    automation::Variant invoke(
        std::u16string_view member, automation::InvokeKind kind, std::vector<automation::Variant>& args) override;

    const std::shared_ptr<Recordset>& recordset() const { return m_recordset; }

private:
    std::shared_ptr<Recordset> m_recordset;
};

/// Wraps a recordset as an object value.
automation::Variant recordsetVariant(std::shared_ptr<Recordset> recordset);

/// The recordset inside an object argument made by RecordsetObject. Raises 91 for an
/// object reference that is not set and 13 for any other value or object.
std::shared_ptr<Recordset> recordsetOf(const automation::Variant& value);

}  // namespace vm::reports
