#pragma once

#include <filesystem>

namespace vm::print {

/// Runs `commandFile` with /bin/sh in a session of its own, its input and output on
/// /dev/null, and returns at once without waiting for it; it is never left as a zombie
/// of the caller. False when the shell could not be started.
bool startDetachedShell(const std::filesystem::path& commandFile);

}  // namespace vm::print
