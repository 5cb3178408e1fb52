#pragma once

#include <optional>
#include <string_view>

#include <QRect>

namespace vm::frontend::qt {

/// Where a person last had each window (by its form's name) when restored: its place
/// and size in pixels, kept for the next start in the per-user settings, application
/// "Vm003", section "Window placement".
std::optional<QRect> storedPlacement(std::u16string_view formName);
void storePlacement(std::u16string_view formName, const QRect& normal);

/// Where a window of `wanted` placement can stand on a screen whose free area is
/// `screen`: inside it and at least of a usable size; one larger than the screen takes
/// three quarters of it, and one that would stand mostly off the screen (a screen since
/// made smaller) is centred.
QRect placedOnScreen(QRect wanted, const QRect& screen);

}  // namespace vm::frontend::qt
