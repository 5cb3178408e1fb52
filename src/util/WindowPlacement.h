#pragma once

#include "automation/Object.h"
#include "platform/ui/Screen.h"

namespace vm::util {

/// Centres a window on the screen, 400 twips above the vertical centre, through its
/// Left, Top, Width and Height properties (twips), read and written late-bound so that
/// any object with those properties is placed.
void cent_scr(automation::Object& window, platform::ui::ScreenTwips screen);

}  // namespace vm::util
