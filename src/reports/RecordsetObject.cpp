/*
 * Exposes a Recordset to late-bound callers through three objects: the recordset object, its
 * Fields collection and the field items. Each dispatches member names through a static MemberTable
 * built on its first invoke. All three share one Recordset, so a field stores no value and reads
 * the current record whenever Value is asked for.
 */
#include "reports/RecordsetObject.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"

namespace vm::reports {

using namespace automation;

namespace {

Variant asObject(std::shared_ptr<Object> object)
{
    return Variant(std::move(object));
}

class FieldObject : public Object {
public:
    FieldObject(std::shared_ptr<Recordset> recordset, int index)
        : m_recordset(std::move(recordset))
        , m_index(index)
    { }

    std::u16string className() const override { return u"Field"; }

    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        // Value and the empty name, the default member, share one lambda, so f and f.Value read
        // alike.
        static const MemberTable<FieldObject> table = [] {
            MemberTable<FieldObject> t;
            // Reading through the shared recordset means a field fetched before MoveNext gives the
            // new record's value afterwards. At EOF it raises 3021.
            auto value = [](FieldObject& f, CallArgs&) { return f.m_recordset->value(f.m_index); };
            t.add({ u"", MemberKind::PropertyGet, {}, ParamType::Any, value });
            t.add({ u"Value", MemberKind::PropertyGet, {}, ParamType::Any, value });
            t.add({ u"Name", MemberKind::PropertyGet, {}, ParamType::String,
                [](FieldObject& f, CallArgs&) { return Variant(f.m_recordset->fieldName(f.m_index)); } });
            return t;
        }();
        return table.invoke(*this, member, kind, args);
    }

private:
    std::shared_ptr<Recordset> m_recordset;
    int m_index;
};

// A name picks the field by name; anything else is an ordinal.
Variant fieldItem(const std::shared_ptr<Recordset>& recordset, const Variant& index)
{
    // A name that is not found becomes -1, so the check below raises 3265 for it just as for a bad
    // ordinal.
    const int ordinal = index.isString() ? recordset->fieldIndex(index.string()).value_or(-1) : CLng(index);
    // The check runs when the item is fetched, so Fields("Missing") fails at once rather than at
    // the first Value read.
    recordset->fieldName(ordinal);  // raises 3265 for a name or ordinal the recordset lacks
    return asObject(std::make_shared<FieldObject>(recordset, ordinal));
}

class FieldsObject : public Object {
public:
    explicit FieldsObject(std::shared_ptr<Recordset> recordset)
        : m_recordset(std::move(recordset))
    { }

    std::u16string className() const override { return u"Fields"; }

    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        static const MemberTable<FieldsObject> table = [] {
            MemberTable<FieldsObject> t;
            // Item and the empty default name share this lambda, which is what makes Fields(0)
            // mean Fields.Item(0).
            auto item = [](FieldsObject& f, CallArgs& a) { return fieldItem(f.m_recordset, a[0]); };
            t.add({ u"", MemberKind::PropertyGet, { byVal(u"Index", ParamType::Any) }, ParamType::Object, item });
            t.add({ u"Item", MemberKind::PropertyGet, { byVal(u"Index", ParamType::Any) }, ParamType::Object, item });
            // Count is the number of fields, not of records.
            t.add({ u"Count", MemberKind::PropertyGet, {}, ParamType::Long, [](FieldsObject& f, CallArgs&) {
                       return Variant(static_cast<int32_t>(f.m_recordset->fieldCount()));
                   } });
            return t;
        }();
        return table.invoke(*this, member, kind, args);
    }

private:
    std::shared_ptr<Recordset> m_recordset;
};

// Fields, or with an index the item at once, as the platform lets a call pass the
// argument on to the default member of the collection.
Variant fieldsOrItem(RecordsetObject& self, CallArgs& args)
{
    // Index is optional in the table, so a call without it arrives as missing. Rst.Fields then
    // gives the collection, while Rst.Fields("Qty") and Rst("Qty") skip it and give the item.
    if (args[0].isMissing())
        return asObject(std::make_shared<FieldsObject>(self.recordset()));
    return fieldItem(self.recordset(), args[0]);
}

}  // namespace

Variant RecordsetObject::invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args)
{
    // The move methods give an empty Variant. Their errors, such as 3021 from MoveNext at EOF,
    // reach the caller as AutomationError.
    static const MemberTable<RecordsetObject> table = [] {
        MemberTable<RecordsetObject> t;
        const Param index = optional(byVal(u"Index", ParamType::Any));
        t.add({ u"", MemberKind::PropertyGet, { index }, ParamType::Object, fieldsOrItem });
        t.add({ u"Fields", MemberKind::PropertyGet, { index }, ParamType::Object, fieldsOrItem });
        t.add({ u"MoveFirst", MemberKind::Method, {}, std::nullopt, [](RecordsetObject& r, CallArgs&) {
                   r.m_recordset->MoveFirst();
                   return Variant();
               } });
        t.add({ u"MoveNext", MemberKind::Method, {}, std::nullopt, [](RecordsetObject& r, CallArgs&) {
                   r.m_recordset->MoveNext();
                   return Variant();
               } });
        t.add({ u"MoveLast", MemberKind::Method, {}, std::nullopt, [](RecordsetObject& r, CallArgs&) {
                   r.m_recordset->MoveLast();
                   return Variant();
               } });
        t.add({ u"RecordCount", MemberKind::PropertyGet, {}, ParamType::Long,
            [](RecordsetObject& r, CallArgs&) { return Variant(r.m_recordset->RecordCount()); } });
        t.add({ u"EOF", MemberKind::PropertyGet, {}, ParamType::Boolean,
            [](RecordsetObject& r, CallArgs&) { return Variant(r.m_recordset->isEOF()); } });
        return t;
    }();
    return table.invoke(*this, member, kind, args);
}

Variant recordsetVariant(std::shared_ptr<Recordset> recordset)
{
    return asObject(std::make_shared<RecordsetObject>(std::move(recordset)));
}

// A non-object raises 13, an unset object reference raises 91, and an object of another class
// raises 13.
std::shared_ptr<Recordset> recordsetOf(const Variant& value)
{
    if (!value.isObject())
        raise(err::TypeMismatch);
    if (!value.object())
        raise(err::ObjectNotSet);
    const auto* wrapper = dynamic_cast<const RecordsetObject*>(value.object().get());
    if (!wrapper)
        raise(err::TypeMismatch);
    return wrapper->recordset();
}

}  // namespace vm::reports
