#pragma once

#include <string>

namespace CLI {
class App;
}

namespace vm::cli {

/// The file a command writes: -o/--output, as every command that writes a file takes it,
/// or the positional argument `positionalName` these commands took first, which scripts
/// still give; one of them is required.
void addOutput(CLI::App* command, const std::string& positionalName, std::string& output, const std::string& what);

}  // namespace vm::cli
