#pragma once

#include <string>
#include <string_view>

// The names of this computer and of the logged-on user, as hosts print them on reports.
namespace vm::util {

/// A name as the system hands it over, cleaned: every NUL removed, then the blanks at
/// both ends.
std::u16string cleanSystemName(std::u16string_view raw);

/// The computer's host name, cleaned.
std::u16string Get_CoputerName();

/// The logged-on user's login name, cleaned.
std::u16string Get_UserName();

}  // namespace vm::util
