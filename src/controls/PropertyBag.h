#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "automation/Variant.h"
#include "controls/Drawing.h"

namespace vm::controls {

/// A user control's settings as its container stores them: values under keys, in the
/// order written. A value equal to its default is not stored, so reading a key that is
/// absent gives the default back. Keys match without regard to letter case.
class PropertyBag {
public:
    using Value = std::variant<automation::Variant, FontSpec>;

    automation::Variant readProperty(std::u16string_view key, const automation::Variant& defaultValue) const;
    FontSpec readFont(std::u16string_view key, const FontSpec& defaultValue) const;
    void writeProperty(
        std::u16string_view key, const automation::Variant& value, const automation::Variant& defaultValue);
    void writeFont(std::u16string_view key, const FontSpec& value, const FontSpec& defaultValue);

    /// The stored keys in the order written.
    std::vector<std::u16string> keys() const;
    bool contains(std::u16string_view key) const { return find(key) != nullptr; }

private:
    const Value* find(std::u16string_view key) const;
    void store(std::u16string_view key, Value value);

    std::vector<std::pair<std::u16string, Value>> m_entries;
};

}  // namespace vm::controls
