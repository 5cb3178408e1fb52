#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vm::platform::sheet {

/// Distinct texts (font names, number formats) by a small index, so that cells and
/// ranges carry the index instead of the text.
class NameTable {
public:
    int32_t intern(std::string_view name)
    {
        const auto [it, added] = m_indexOf.try_emplace(std::string(name), static_cast<int32_t>(m_names.size()));
        if (added)
            m_names.push_back(it->first);
        return it->second;
    }
    const std::string& at(int32_t index) const { return m_names.at(static_cast<size_t>(index)); }

private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, int32_t> m_indexOf;
};

}  // namespace vm::platform::sheet
