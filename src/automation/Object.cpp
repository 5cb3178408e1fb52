/*
 * Builds the convenience members on the one virtual invoke: each picks the InvokeKind and packs
 * its arguments, so a subclass supplies only invoke.
 */
#include "automation/Object.h"

namespace vm::automation {

Variant Object::defaultValue()
{
    // invoke takes a non-const vector, so even a call without arguments needs a named one.
    std::vector<Variant> none;
    return invoke(u"", InvokeKind::PropertyGet, none);
}

Variant Object::get(std::u16string_view member)
{
    std::vector<Variant> none;
    return invoke(member, InvokeKind::PropertyGet, none);
}

void Object::put(std::u16string_view member, Variant value)
{
    std::vector<Variant> args { std::move(value) };
    invoke(member, InvokeKind::PropertyPut, args);
}

Variant Object::call(std::u16string_view member, std::vector<Variant> args)
{
    return invoke(member, InvokeKind::Method, args);
}

}  // namespace vm::automation
