#pragma once

#include <Qt>
#include <cstdint>

// Qt's mouse buttons, modifiers and keys as the platform's event arguments number them.
namespace vm::frontend::qt {

int16_t buttonOf(Qt::MouseButton button);
int16_t buttonsOf(Qt::MouseButtons buttons);
int16_t shiftOf(Qt::KeyboardModifiers modifiers);
/// The key code of KeyDown and KeyUp (virtual-key numbering) for a Qt::Key.
int16_t keyCodeOf(int key);

}  // namespace vm::frontend::qt
