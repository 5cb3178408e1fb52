#pragma once

#include <memory>

#include "platform/store/SettingsStore.h"
#include "settings/Edition.h"

namespace vm::settings {

/// Where the edition keeps the viewer's settings: the settings file that SettingsName
/// names at the moment of each access, or, in the first edition, the per-user store
/// under the component's file name.
std::unique_ptr<platform::store::SettingsStore> makeViewerSettingsStore(Edition edition);

}  // namespace vm::settings
