#include "cli/OutputOption.h"

#include <CLI/CLI.hpp>

namespace vm::cli {

void addOutput(CLI::App* command, const std::string& positionalName, std::string& output, const std::string& what)
{
    auto* positional = command->add_option(positionalName, output, what);
    auto* named = command->add_option("-o,--output", output, what);
    positional->excludes(named);
    command->final_callback([&output, positionalName] {
        if (output.empty())
            throw CLI::RequiredError(positionalName + " or --output");
    });
}

}  // namespace vm::cli
