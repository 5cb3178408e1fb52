#pragma once

#include "frontend/qt/EventLoop.h"

namespace vm::frontend::qt {

/// For hosts that load the component as a library: when a display is there and the
/// host has no QApplication of its own, creates one for the calling thread and installs
/// the Qt desktop, so that windows are real. Without a display the windows stay models
/// on the headless desktop. Safe to call more than once.
void startDesktopIfDisplay();

/// For processes without a display (a headless host): printing through the driver
/// still works, on an offscreen QApplication made when the first job starts.
void installOffscreenPrinting();

/// Call before the process makes its QApplication: the browser engine shares the
/// application's OpenGL contexts, which must be asked for first, and takes its memory
/// limits (one renderer process, no GPU, its view drawn in software) from the environment.
void prepareApplication();

/// Whether a display (X11 or Wayland) is there to show windows on.
bool displayAvailable();

}  // namespace vm::frontend::qt
