#pragma once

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

}  // namespace vm::cli
