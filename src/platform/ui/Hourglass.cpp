/*
 * Saves the current pointer, shows the hourglass, and restores the saved pointer when destroyed.
 */
#include "platform/ui/Ui.h"

namespace vm::platform::ui {

Hourglass::Hourglass()
    : m_before(ui().screenMousePointer())
{
    ui().setScreenMousePointer(pointer::Hourglass);
}

Hourglass::~Hourglass()
{
    ui().setScreenMousePointer(m_before);
}

}  // namespace vm::platform::ui
