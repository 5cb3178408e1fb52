/*
 * Parses a list of page ranges separated by commas into pairs of first and last page, counted from
 * 1. parsePageRanges splits the text at each comma and hands each part to pageRange, which splits
 * it at its first dash, trims both sides and reads each with pageNumber; a single bad part makes
 * the whole list nullopt.
 */
#include "escp/PageRanges.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace vm::escp {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A page number of one to nine digits (no page count comes near a billion).
std::optional<int> pageNumber(std::string_view digits)
{
    // At most nine digits keep the value below 1,000,000,000, so it never overflows an int.
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "3", "1-3", "8-" or "-3".
std::optional<std::pair<int, int>> pageRange(std::string_view part)
{
    const size_t dash = part.find('-');
    const std::string_view from = trimmed(part.substr(0, dash));
    const std::string_view to = dash == std::string_view::npos ? std::string_view() : trimmed(part.substr(dash + 1));
    // A part that is empty or only spaces, as ",," or a trailing comma give, or a lone "-", is
    // refused.
    if (from.empty() && to.empty())
        return std::nullopt;
    const auto first = from.empty() ? std::optional<int>(1) : pageNumber(from);
    // "8-" ends at INT_MAX, "3" ends where it starts, "-3" starts at 1; page 0 and a reversed
    // range such as "5-3" fail below.
    const auto last
        = to.empty() ? (dash == std::string_view::npos ? first : std::optional<int>(INT_MAX)) : pageNumber(to);
    if (!first || !last || *first < 1 || *last < *first)
        return std::nullopt;
    return std::pair { *first, *last };
}

}  // namespace

std::optional<std::vector<std::pair<int, int>>> parsePageRanges(std::string_view text)
{
    if (text.size() > MaxPageRangesLength)
        return std::nullopt;
    std::vector<std::pair<int, int>> ranges;
    size_t from = 0;
    // The `<=` reads the part after a final comma too, so "1," fails, and empty text gives one
    // empty part, so nullopt; from passes the end only after the last part.
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const auto range = pageRange(text.substr(from, comma - from));
        if (!range)
            return std::nullopt;
        ranges.push_back(*range);
        from = comma + 1;
    }
    return ranges;
}

}  // namespace vm::escp
