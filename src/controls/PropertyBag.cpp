/*
 * Keeps settings as key and value pairs in a vector, searched one by one with case-insensitive key
 * matches. A write equal to its default removes the key; any other write deletes every matching
 * entry and appends the new one at the end. A read gives the default back when the key is absent
 * or holds the other kind of value.
 */
#include "controls/PropertyBag.h"

#include <algorithm>

#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::controls {

using namespace automation;

const PropertyBag::Value* PropertyBag::find(std::u16string_view key) const
{
    for (const auto& [name, value] : m_entries) {
        if (equalsIgnoreCase(name, key))
            return &value;
    }
    return nullptr;
}

void PropertyBag::store(std::u16string_view key, Value value)
{
    // Erasing before appending moves a rewritten key to the end: writing A, B, then A again leaves
    // the order B, A.
    std::erase_if(m_entries, [&](const auto& entry) { return equalsIgnoreCase(entry.first, key); });
    m_entries.emplace_back(std::u16string(key), std::move(value));
}

Variant PropertyBag::readProperty(std::u16string_view key, const Variant& defaultValue) const
{
    const Value* found = find(key);
    // A font stored under the key also reads as the default here, just as a Variant under the key
    // does in readFont.
    if (!found || !std::holds_alternative<Variant>(*found))
        return defaultValue;
    return std::get<Variant>(*found);
}

FontSpec PropertyBag::readFont(std::u16string_view key, const FontSpec& defaultValue) const
{
    const Value* found = find(key);
    if (!found || !std::holds_alternative<FontSpec>(*found))
        return defaultValue;
    return std::get<FontSpec>(*found);
}

void PropertyBag::writeProperty(std::u16string_view key, const Variant& value, const Variant& defaultValue)
{
    if (compareVariants(value, defaultValue) == 0) {
        std::erase_if(m_entries, [&](const auto& entry) { return equalsIgnoreCase(entry.first, key); });
        return;
    }
    store(key, value);
}

void PropertyBag::writeFont(std::u16string_view key, const FontSpec& value, const FontSpec& defaultValue)
{
    if (value == defaultValue) {
        std::erase_if(m_entries, [&](const auto& entry) { return equalsIgnoreCase(entry.first, key); });
        return;
    }
    store(key, value);
}

std::vector<std::u16string> PropertyBag::keys() const
{
    std::vector<std::u16string> names;
    for (const auto& entry : m_entries)
        names.push_back(entry.first);
    return names;
}

}  // namespace vm::controls
