#pragma once

#include <filesystem>
#include <set>

class QWidget;

namespace vm::frontend::qt {

/// The windows that present forms, now.
std::set<QWidget*> formWindows();

/// The form window opened since `before` was taken, as a PNG picture of the whole window
/// at 1280 x 900 pixels; its form is unloaded afterwards, so that the next one opened is
/// the only new window. False when no window opened or the picture cannot be written.
bool captureNewWindow(const std::set<QWidget*>& before, const std::filesystem::path& picture);

}  // namespace vm::frontend::qt
