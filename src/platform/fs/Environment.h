#pragma once

#include <optional>
#include <string>

// The environment variables the component reads: each has its one reader here. They are
// read when asked, never kept, because hosts and tests change them while the process runs
// (whoever keeps a value derived from one says so). An unset and an empty variable are
// alike: nothing.
namespace vm::platform::fs::environment {

std::optional<std::string> home();  // HOME
std::optional<std::string> user();  // USER
std::optional<std::string> searchPath();  // PATH
std::optional<std::string> temporaryFolder();  // TMPDIR
std::optional<std::string> runtimeFolder();  // XDG_RUNTIME_DIR
std::optional<std::string> dataHome();  // XDG_DATA_HOME
std::optional<std::string> stateHome();  // XDG_STATE_HOME
std::optional<std::string> serviceStateFolder();  // STATE_DIRECTORY: systemd's StateDirectory= (the first)
bool hasDisplay();  // DISPLAY or WAYLAND_DISPLAY

std::optional<std::string> root();  // VM003_ROOT: the component's own folder instead of $XDG_DATA_HOME/vm003
std::optional<std::string> spoolFolder();  // VM003_SPOOL_DIR: a spool folder instead of CUPS
std::optional<std::string> codePage();  // VM003_CODEPAGE: the print files' code page
std::optional<std::string> calculator();  // VM003_CALCULATOR: the calculator program
std::optional<std::string> printerDevice();  // VM003_PRN: the local printer's device

std::optional<std::string> printerDescription();  // PPD: the CUPS filter's queue's printer description

std::optional<std::string> browserEngineFlags();  // QTWEBENGINE_CHROMIUM_FLAGS: the user's own
bool quickBackendChosen();  // QT_QUICK_BACKEND

}  // namespace vm::platform::fs::environment
