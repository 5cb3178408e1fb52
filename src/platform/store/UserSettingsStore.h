#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"

namespace vm::platform::store {

/// The platform's per-user settings store, (application, section, key) to a text value,
/// kept as one INI file per application: <root>/user-settings/<appName>.ini with the
/// sections as [section]. "/", "\" and control characters in the application name
/// become "_" in the file name. Any text round-trips as section, key or value: the
/// characters the INI format gives a meaning ("%", "[", "]", "=" and those below a
/// blank) are stored as "%" and two hex digits. The folder is created on first use;
/// file-system failures are raised as AutomationError.
class UserSettingsStore final : public platform::store::SettingsStore {
public:
    explicit UserSettingsStore(std::u16string appName);

    /// The application's file under the current root.
    std::filesystem::path file() const;

    std::u16string read(
        std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue) override;
    void write(std::u16string_view section, std::u16string_view key, std::u16string_view value) override;

private:
    std::u16string m_appName;
};

}  // namespace vm::platform::store
