#include "frontend/qt/InputMapping.h"

#include "forms/Control.h"

namespace vm::frontend::qt {

int16_t buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return forms::mouse::Left;
    case Qt::RightButton: return forms::mouse::Right;
    case Qt::MiddleButton: return forms::mouse::Middle;
    default: return 0;
    }
}

int16_t buttonsOf(Qt::MouseButtons buttons)
{
    int16_t result = 0;
    if (buttons & Qt::LeftButton)
        result |= forms::mouse::Left;
    if (buttons & Qt::RightButton)
        result |= forms::mouse::Right;
    if (buttons & Qt::MiddleButton)
        result |= forms::mouse::Middle;
    return result;
}

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= forms::shift::Shift;
    if (modifiers & Qt::ControlModifier)
        shift |= forms::shift::Ctrl;
    if (modifiers & Qt::AltModifier)
        shift |= forms::shift::Alt;
    return shift;
}

// The platform's key code for a Qt key.
int16_t keyCodeOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<int16_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return static_cast<int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    default: return static_cast<int16_t>(key & 0xFFFF);
    }
}

}  // namespace vm::frontend::qt
