#pragma once

#include <cstdint>

namespace vm::platform::ui {

/// The size of the screen in twips (1/1440 inch; 15 twips per pixel at 96 dpi).
struct ScreenTwips {
    int32_t width = 0;
    int32_t height = 0;
};

/// The screen the component's windows appear on. Headless, a 1920 by 1080 pixel screen;
/// a front end with a real display replaces it.
ScreenTwips screenSize();
void setScreenSize(ScreenTwips size);

}  // namespace vm::platform::ui
