#include "platform/fs/Environment.h"

#include <cstdlib>

namespace vm::platform::fs::environment {

namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<std::string> home()
{
    return variable("HOME");
}
std::optional<std::string> user()
{
    return variable("USER");
}
std::optional<std::string> searchPath()
{
    return variable("PATH");
}
std::optional<std::string> temporaryFolder()
{
    return variable("TMPDIR");
}
std::optional<std::string> runtimeFolder()
{
    return variable("XDG_RUNTIME_DIR");
}
std::optional<std::string> dataHome()
{
    return variable("XDG_DATA_HOME");
}

std::optional<std::string> stateHome()
{
    return variable("XDG_STATE_HOME");
}

std::optional<std::string> serviceStateFolder()
{
    const auto folders = variable("STATE_DIRECTORY");
    if (!folders)
        return std::nullopt;
    return folders->substr(0, folders->find(':'));
}
bool hasDisplay()
{
    return variable("DISPLAY") || variable("WAYLAND_DISPLAY");
}

std::optional<std::string> root()
{
    return variable("VM003_ROOT");
}
std::optional<std::string> spoolFolder()
{
    return variable("VM003_SPOOL_DIR");
}
std::optional<std::string> codePage()
{
    return variable("VM003_CODEPAGE");
}
std::optional<std::string> calculator()
{
    return variable("VM003_CALCULATOR");
}
std::optional<std::string> printerDevice()
{
    return variable("VM003_PRN");
}

std::optional<std::string> printerDescription()
{
    return variable("PPD");
}

std::optional<std::string> browserEngineFlags()
{
    return variable("QTWEBENGINE_CHROMIUM_FLAGS");
}
bool quickBackendChosen()
{
    return std::getenv("QT_QUICK_BACKEND") != nullptr;
}

}  // namespace vm::platform::fs::environment
