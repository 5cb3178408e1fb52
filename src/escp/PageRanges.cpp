#include "escp/PageRanges.h"

#include <algorithm>
#include <climits>
#include <regex>
#include <string>

namespace vm::escp {

std::optional<std::vector<std::pair<int, int>>> parsePageRanges(std::string_view text)
{
    std::vector<std::pair<int, int>> ranges;
    static const std::regex range(R"(\s*([0-9]{1,9})?\s*(-)?\s*([0-9]{1,9})?\s*)");
    size_t from = 0;
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string part(text.substr(from, comma - from));
        std::smatch match;
        if (!std::regex_match(part, match, range) || (!match[1].matched && !match[3].matched))
            return std::nullopt;
        const int first = match[1].matched ? std::stoi(match[1]) : 1;
        const int last = match[3].matched ? std::stoi(match[3]) : (match[2].matched ? INT_MAX : first);
        if (first < 1 || last < first)
            return std::nullopt;
        ranges.emplace_back(first, last);
        from = comma + 1;
    }
    return ranges;
}

}  // namespace vm::escp
