#pragma once

#include <iosfwd>
#include <string>

namespace vm::cli {

enum class MemberListFormat { Text, Markdown, Json };

/// `vm003 call --list`: the members of the class `progId` creates, read from its
/// dispatch table. Text: one member a line with its signature in the platform's
/// declaration syntax ("Function NumToText(ByVal Num As Double) As String"); Markdown:
/// a table of the same; JSON: one object with every parameter's name, type, passing,
/// optional flag and default. Returns the exit code: 0, or 1 with "Error 429: ..." on
/// `err` for a ProgID this component does not serve.
int runMemberList(const std::string& progId, MemberListFormat format, std::ostream& out, std::ostream& err);

}  // namespace vm::cli
