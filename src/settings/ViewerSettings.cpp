/*
 * Chooses the viewer's settings store: a per-user store under the edition's file name for the
 * first edition, otherwise an ini store that reads the thread's SettingsName when it is used.
 */
#include "settings/ViewerSettings.h"

#include "platform/store/UserSettingsStore.h"
#include "settings/IniSettingsStore.h"
#include "state/ModuleState.h"

namespace vm::settings {

std::unique_ptr<platform::store::SettingsStore> makeViewerSettingsStore(Edition edition)
{
    if (edition == Edition::First)
        return std::make_unique<platform::store::UserSettingsStore>(std::u16string(fileName(edition)));
    return std::make_unique<IniSettingsStore>([] { return state::moduleState().SettingsName; });
}

}  // namespace vm::settings
