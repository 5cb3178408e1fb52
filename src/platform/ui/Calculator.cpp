/*
 * Picks the calculator to start: a configured choice first, otherwise the first of four known
 * programs that exists as a regular file in a folder of the search path.
 */
#include "platform/ui/Calculator.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "automation/Text.h"
#include "platform/fs/Environment.h"

namespace vm::platform::ui {

namespace {

bool onPath(std::string_view program)
{
    const auto path = platform::fs::environment::searchPath();
    if (!path)
        return false;
    // Entries are separated by ':'; an empty entry counts as the current folder, so
    // "/usr/bin::/bin" checks /usr/bin, then ".", then /bin.
    std::string_view folders(*path);
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        std::error_code error;
        const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        // The error_code overload makes a missing or unreadable folder count as not found instead
        // of throwing.
        if (std::filesystem::is_regular_file(candidate, error))
            return true;
        if (colon == std::string_view::npos)
            break;
        folders.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

std::optional<std::u16string> calculatorProgram()
{
    // The configured program is returned without checking that it exists.
    if (const auto chosen = platform::fs::environment::calculator())
        return automation::fromUtf8(*chosen);
    for (const char* program : { "gnome-calculator", "kcalc", "galculator", "xcalc" }) {
        if (onPath(program))
            return automation::fromUtf8(program);
    }
    return std::nullopt;
}

}  // namespace vm::platform::ui
