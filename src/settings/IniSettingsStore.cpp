#include "settings/IniSettingsStore.h"

#include "platform/store/IniFile.h"

namespace vm::settings {

std::u16string settingsFilePath(std::u16string_view SettingsName)
{
    std::u16string path = u"c:\\temp1\\";
    path += SettingsName;
    path += u".ini";
    return path;
}

IniSettingsStore::IniSettingsStore(NameProvider SettingsName)
    : m_settingsName(std::move(SettingsName))
{ }

std::u16string IniSettingsStore::read(
    std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue)
{
    return platform::store::ReadIniValue(settingsFilePath(m_settingsName()), section, key, defaultValue);
}

void IniSettingsStore::write(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    platform::store::WriteIniValue(settingsFilePath(m_settingsName()), section, key, value);
}

}  // namespace vm::settings
