#pragma once

#include <optional>
#include <string>

namespace vm::platform::ui {

/// The desktop calculator to start: $VM003_CALCULATOR, else the first of
/// gnome-calculator, kcalc, galculator and xcalc found on the PATH; nothing when
/// there is none.
std::optional<std::u16string> calculatorProgram();

}  // namespace vm::platform::ui
