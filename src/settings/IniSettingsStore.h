#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"

namespace vm::settings {

/// The DOS path of the viewer's settings file: "c:\temp1\" + SettingsName + ".ini"
/// (just ".ini" in that folder while the name is empty).
std::u16string settingsFilePath(std::u16string_view SettingsName);

/// The viewer's settings in the INI file named by the current SettingsName. The name is
/// asked for at every access, so a new name applies from the next read or write on.
/// The folder "c:\temp1" is not created here: while it is missing, every access raises
/// 76 (path not found).
class IniSettingsStore final : public platform::store::SettingsStore {
public:
    using NameProvider = std::function<std::u16string()>;

    explicit IniSettingsStore(NameProvider SettingsName);

    std::u16string read(
        std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue) override;
    void write(std::u16string_view section, std::u16string_view key, std::u16string_view value) override;

private:
    NameProvider m_settingsName;
};

}  // namespace vm::settings
