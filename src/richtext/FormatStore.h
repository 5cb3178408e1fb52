#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "richtext/CharFormat.h"

namespace vm::richtext {

/// Per-character formats of a text: one 16-bit id per UTF-16 unit into a small table of
/// distinct formats, so that styling a range costs its length and the whole text costs
/// two bytes a character. A text in one format keeps no ids until a part of it is styled
/// otherwise: a large text shown plain costs nothing here. Positions are 0-based;
/// callers pass ranges inside the text.
class FormatStore {
public:
    /// `count` characters, all in `format`.
    void assign(int32_t count, const CharFormat& format);
    /// Characters in the formats of `runs`, which cover 0 .. count − 1 in order.
    void assignRuns(int32_t count, const std::vector<Run>& runs);

    int32_t size() const { return m_uniform ? m_count : static_cast<int32_t>(m_ids.size()); }
    CharFormat at(int32_t pos) const { return m_formats[m_uniform ? 0 : m_ids[static_cast<size_t>(pos)]]; }

    /// Removes `removed` characters at `start` and puts `inserted` characters in
    /// `format` there.
    void replace(int32_t start, int32_t removed, int32_t inserted, const CharFormat& format);

    /// Applies `change` to the format of every character in start .. start + length − 1.
    /// Raises automation error 7 when the range would need more than 65536 distinct formats.
    void modify(int32_t start, int32_t length, const std::function<void(CharFormat&)>& change);

    /// The runs of start .. start + length − 1; neighbours always differ in format.
    std::vector<Run> runs(int32_t start, int32_t length) const;

    /// The value of `member` shared by every character of the range, nullopt when they
    /// differ. The range must not be empty.
    template <typename T> std::optional<T> common(int32_t start, int32_t length, T CharFormat::*member) const
    {
        if (m_uniform)
            return m_formats[0].*member;
        uint16_t lastId = m_ids[static_cast<size_t>(start)];
        const T first = m_formats[lastId].*member;
        const auto end = m_ids.begin() + start + length;
        for (auto it = m_ids.begin() + start + 1; it != end; ++it) {
            if (*it == lastId)
                continue;
            lastId = *it;
            if (!(m_formats[lastId].*member == first))
                return std::nullopt;
        }
        return first;
    }

private:
    uint16_t intern(const CharFormat& format);
    /// Gives every character its id, as styling a part needs.
    void spell();
    // Drops formats no character uses; `extra` ids are remapped along with the text's.
    void compact(std::vector<uint16_t>& extra);

    struct FormatHash {
        size_t operator()(const CharFormat& f) const;
    };

    std::vector<CharFormat> m_formats;
    std::unordered_map<CharFormat, uint16_t, FormatHash> m_idOf;
    std::vector<uint16_t> m_ids;
    bool m_uniform = false;  // every character in m_formats[0]; m_ids empty
    int32_t m_count = 0;  // the characters, while uniform
};

}  // namespace vm::richtext
