#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CallCommand.h"
#include "cli/HostSession.h"

int main(int argc, char** argv)
{
    CLI::App app {"vm003: report preview and printing component for character-mode print files"};
    app.require_subcommand(1);

    auto* host = app.add_subcommand("host",
        "Serve the host protocol: one JSON request a line on standard input, one JSON response a line on "
        "standard output, until the end of the input");
    bool headless = false;
    host->add_flag("--headless", headless, "Keep windows as models (dialogs answered from a queue, virtual clock)");

    auto* call = app.add_subcommand("call",
        "Call one member of the class and print its result as text; on failure print \"Error N: description\" "
        "to standard error and exit 1");
    std::string progId = "VM003.Class1";
    std::string member;
    std::vector<std::string> args;
    call->add_option("--progid", progId, "Edition to create: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    call->add_option("member", member, "Member name, e.g. NumToText")->required();
    call->add_option("args", args,
        "Arguments in JSON shorthand: 12 is a Long, 1.5 a Double, \"text\" a String, [1,2] an Array; "
        "anything that is not JSON is taken as a String");

    CLI11_PARSE(app, argc, argv);

    if (*host) {
        vm::cli::HostSession session;
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            std::cout << session.handleLine(line) << '\n' << std::flush;
        }
        return 0;
    }
    return vm::cli::runCall(progId, member, args, std::cout, std::cerr);
}
