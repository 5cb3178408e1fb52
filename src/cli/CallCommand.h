#pragma once

namespace CLI {
class App;
}

#include <iosfwd>
#include <string>
#include <vector>

namespace vm::cli {

/// `vm003 call MEMBER ARG...`: creates the class of `progId`, calls one member with the
/// arguments (each in the host protocol's JSON shorthand; text that is not JSON is
/// taken as a string) and prints the result as text. Returns the exit code: 0, or 1
/// with "Error N: description" on `err`.
int runCall(const std::string& progId, const std::string& member, const std::vector<std::string>& args,
    std::ostream& out, std::ostream& err);

struct CallOptions {
    std::string progId = "VM003.Class1";
    std::string member;
    bool list = false;  // the members instead of a call
    std::string listFormat = "text";
    CLI::App* command = nullptr;  // its arguments follow the member, as given
};

/// Adds `call` and its options to `app`; returns the command.
CLI::App* addCallCommand(CLI::App& app, CallOptions& options);

/// The call, or with --list the member list.
int runCallCommand(const CallOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
