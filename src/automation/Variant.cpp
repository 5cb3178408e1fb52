/*
 * Implements the out-of-line parts of Variant and SafeArray. type() maps the index of the stored
 * alternative to a VarType through a table, and isNumeric and the header's is* tests go through
 * it. Equality compares arrays by content and everything else through the std::variant.
 */
#include "automation/Variant.h"

#include "automation/AutomationError.h"
#include "automation/Object.h"

namespace vm::automation {

const Variant& SafeArray::at(int64_t index) const
{
    if (!hasIndex(index))
        raise(err::SubscriptOutOfRange);
    // hasIndex guarantees index ≥ lbound, so with lbound 1, index 3 reads items[2].
    return items[static_cast<size_t>(index - lbound)];
}

Variant Variant::null()
{
    Variant v;
    v.m_value = NullTag {};
    return v;
}

Variant Variant::missing()
{
    Variant v;
    v.m_value = MissingTag {};
    return v;
}

VarType Variant::type() const
{
    // The entries must follow Storage's alternative order; the static_assert checks only their
    // count.
    static constexpr VarType byIndex[] = { VarType::Empty, VarType::Null, VarType::Boolean, VarType::Byte,
        VarType::Integer, VarType::Long, VarType::Single, VarType::Double, VarType::Currency, VarType::Date,
        VarType::String, VarType::Object, VarType::Array, VarType::Missing };
    static_assert(std::size(byIndex) == std::variant_size_v<Storage>);
    return byIndex[m_value.index()];
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date: return true;
    default: return false;
    }
}

bool operator==(const Variant& a, const Variant& b)
{
    // Arrays sit behind shared pointers, whose == compares identity; comparing lbound and items
    // lets two equal arrays built apart compare equal.
    if (a.isArray() && b.isArray())
        return a.array().lbound == b.array().lbound && a.array().items == b.array().items;
    return a.m_value == b.m_value;
}

const char* typeName(VarType type)
{
    switch (type) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Byte: return "Byte";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Object: return "Object";
    case VarType::Array: return "Array";
    case VarType::Missing: return "Missing";
    }
    // Reached only for a value outside the enumerators.
    return "Empty";
}

}  // namespace vm::automation
