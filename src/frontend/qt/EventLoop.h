#pragma once

namespace vm::frontend::qt {

/// Sets up the Qt desktop for the component's windows on the running QApplication:
/// the Qt dialogs and clipboard, the screen size, windows presented as they are shown,
/// and the windows' timers driven by real time.
void installDesktop();

/// Runs the message loop until the last of the component's windows has closed; returns
/// at once when none is open, or when there is no QApplication (windows kept as models).
int runUntilWindowsClose();

/// Lets pending events run once.
void processPendingEvents();

}  // namespace vm::frontend::qt
