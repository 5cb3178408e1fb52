#pragma once

#include <optional>
#include <string_view>

#include "automation/Variant.h"

namespace vm::reports {

/// Reads the whole of `text` as "YYYY-MM-DD", optionally followed by a blank or "T" and
/// "HH:MM:SS" (every part with exactly those digits). A calendar date that does not
/// exist, a time outside 00:00:00 to 23:59:59, or any other text gives nothing.
std::optional<automation::Date> parseIsoDate(std::u16string_view text);

}  // namespace vm::reports
