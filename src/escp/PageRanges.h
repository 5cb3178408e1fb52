#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vm::escp {

/// The longest list of pages read: far more than a person types, short enough that a
/// value sent to harm cannot cost anything.
inline constexpr size_t MaxPageRangesLength = 1000;

/// "1-3,5,8-" (the form of `--pages` and of CUPS's page-ranges) as ranges of pages, first
/// to last, counted from 1; an open end goes on to the last page. Nullopt when the text is
/// not such a list, or longer than MaxPageRangesLength.
std::optional<std::vector<std::pair<int, int>>> parsePageRanges(std::string_view text);

}  // namespace vm::escp
