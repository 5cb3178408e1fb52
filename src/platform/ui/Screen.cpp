/*
 * One process-wide screen size, starting at 1920 by 1080 pixels times 15 twips; setScreenSize
 * replaces it for every thread.
 */
#include "platform/ui/Screen.h"

namespace vm::platform::ui {

namespace {

ScreenTwips& current()
{
    static ScreenTwips size { 1920 * 15, 1080 * 15 };
    return size;
}

}  // namespace

ScreenTwips screenSize()
{
    return current();
}

void setScreenSize(ScreenTwips size)
{
    current() = size;
}

}  // namespace vm::platform::ui
