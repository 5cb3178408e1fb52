#pragma once

#include <memory>

#include "settings/Edition.h"
#include "settings/SettingsStore.h"

namespace vm::settings {

/// Where the edition keeps the viewer's settings: the settings file that SettingsName
/// names at the moment of each access, or, in the first edition, the per-user store
/// under the component's file name.
std::unique_ptr<SettingsStore> makeViewerSettingsStore(Edition edition);

}  // namespace vm::settings
