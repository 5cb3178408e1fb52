#include "settings/ViewerSettings.h"

#include "settings/IniSettingsStore.h"
#include "settings/UserSettingsStore.h"
#include "state/ModuleState.h"

namespace vm::settings {

std::unique_ptr<SettingsStore> makeViewerSettingsStore(Edition edition)
{
    if (edition == Edition::First)
        return std::make_unique<UserSettingsStore>(std::u16string(fileName(edition)));
    return std::make_unique<IniSettingsStore>([] { return state::moduleState().SettingsName; });
}

}  // namespace vm::settings
