#pragma once

#include <string>
#include <string_view>

namespace vm::platform::store {

/// Where the viewer keeps its settings: values as text under (section, key). Section
/// and key names match without regard to letter case. Every call goes to the store at
/// once; nothing is cached, so two users of one store see each other's last write.
/// Failures of the underlying files are raised as AutomationError.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The stored value, or `defaultValue` when the section or key is absent.
    virtual std::u16string read(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue)
        = 0;
    /// Stores `value`; the key name is kept in the letter case given here.
    virtual void write(std::u16string_view section, std::u16string_view key, std::u16string_view value) = 0;
};

}  // namespace vm::platform::store
