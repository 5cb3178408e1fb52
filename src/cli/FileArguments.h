#pragma once

#include <optional>
#include <string>

namespace vm::cli {

/// A file named on the command line as a path or, as a desktop passes it, a file:// URI
/// ("file:///home/a/bill%201.prn", host empty or "localhost"), percent-decoded. Any
/// other URI (a scheme and "://") has no local path: nothing. A plain path is returned
/// unchanged, DOS paths ("C:\Temp1\A.prn") included.
std::optional<std::string> localPathOfArgument(const std::string& argument);

}  // namespace vm::cli
