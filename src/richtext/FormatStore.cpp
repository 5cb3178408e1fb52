#include "richtext/FormatStore.h"

#include <algorithm>
#include <bit>

#include "automation/AutomationError.h"

namespace vm::richtext {

namespace {

constexpr size_t maxFormats = 65536;

}  // namespace

size_t FormatStore::FormatHash::operator()(const CharFormat& f) const
{
    const auto sizeBits = std::bit_cast<uint64_t>(f.size);
    return std::hash<uint64_t> {}(sizeBits ^ (static_cast<uint64_t>(static_cast<uint32_t>(f.color)) << 2)
        ^ (f.bold ? 1U : 0U) ^ (f.underline ? 2U : 0U));
}

void FormatStore::assign(int32_t count, const CharFormat& format)
{
    m_formats.assign(1, format);
    m_idOf = { { format, 0 } };
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_uniform = true;
    m_count = count;
}

void FormatStore::spell()
{
    if (!m_uniform)
        return;
    m_ids.assign(static_cast<size_t>(m_count), 0);
    m_uniform = false;
}

void FormatStore::assignRuns(int32_t count, const std::vector<Run>& runs)
{
    m_formats.clear();
    m_idOf.clear();
    m_uniform = false;
    m_ids.assign(static_cast<size_t>(count), 0);
    for (const Run& run : runs) {
        const uint16_t id = intern(run.format);
        std::fill_n(m_ids.begin() + run.start, run.length, id);
    }
}

void FormatStore::replace(int32_t start, int32_t removed, int32_t inserted, const CharFormat& format)
{
    spell();
    // The id comes first: when no id is left the store stays as it was.
    if (inserted > 0 && m_formats.size() >= maxFormats && !m_idOf.contains(format)) {
        std::vector<uint16_t> none;
        compact(none);
    }
    const uint16_t id = inserted > 0 ? intern(format) : 0;
    const auto first = m_ids.begin() + start;
    m_ids.erase(first, first + removed);
    m_ids.insert(m_ids.begin() + start, static_cast<size_t>(inserted), id);
}

void FormatStore::modify(int32_t start, int32_t length, const std::function<void(CharFormat&)>& change)
{
    if (length <= 0)
        return;
    if (m_uniform && length == m_count) {
        // The whole text changes alike (a new font size): it stays in one format.
        CharFormat format = m_formats[0];
        change(format);
        assign(m_count, format);
        return;
    }
    spell();
    const auto begin = m_ids.begin() + start;
    const auto end = begin + length;
    // Each distinct format of the range is changed once, not each character.
    std::vector<uint16_t> used;
    std::vector<bool> seen(m_formats.size(), false);
    for (auto it = begin; it != end; ++it) {
        if (!seen[*it]) {
            seen[*it] = true;
            used.push_back(*it);
        }
    }
    std::vector<CharFormat> targets;
    targets.reserve(used.size());
    for (const uint16_t id : used) {
        CharFormat format = m_formats[id];
        change(format);
        targets.push_back(format);
    }
    if (m_formats.size() + targets.size() > maxFormats)
        compact(used);
    std::vector<uint16_t> newId(m_formats.size());
    for (size_t k = 0; k < used.size(); ++k)
        newId[used[k]] = intern(targets[k]);
    for (auto it = m_ids.begin() + start, stop = it + length; it != stop; ++it)
        *it = newId[*it];
}

std::vector<Run> FormatStore::runs(int32_t start, int32_t length) const
{
    std::vector<Run> out;
    if (m_uniform) {
        if (length > 0)
            out.push_back({ start, length, m_formats[0] });
        return out;
    }
    int32_t pos = start;
    const int32_t end = start + length;
    while (pos < end) {
        const uint16_t id = m_ids[static_cast<size_t>(pos)];
        int32_t next = pos + 1;
        while (next < end && m_ids[static_cast<size_t>(next)] == id)
            ++next;
        out.push_back({ pos, next - pos, m_formats[id] });
        pos = next;
    }
    return out;
}

uint16_t FormatStore::intern(const CharFormat& format)
{
    // Ids and formats correspond one to one, so equal ids mean equal formats.
    const auto found = m_idOf.find(format);
    if (found != m_idOf.end())
        return found->second;
    if (m_formats.size() >= maxFormats)
        throw automation::AutomationError(7);
    const auto id = static_cast<uint16_t>(m_formats.size());
    m_formats.push_back(format);
    m_idOf.emplace(format, id);
    return id;
}

void FormatStore::compact(std::vector<uint16_t>& extra)
{
    std::vector<bool> inUse(m_formats.size(), false);
    for (const uint16_t id : m_ids)
        inUse[id] = true;
    for (const uint16_t id : extra)
        inUse[id] = true;
    std::vector<uint16_t> newId(m_formats.size());
    std::vector<CharFormat> kept;
    for (size_t id = 0; id < m_formats.size(); ++id) {
        if (inUse[id]) {
            newId[id] = static_cast<uint16_t>(kept.size());
            kept.push_back(m_formats[id]);
        }
    }
    m_formats = std::move(kept);
    m_idOf.clear();
    for (size_t id = 0; id < m_formats.size(); ++id)
        m_idOf.emplace(m_formats[id], static_cast<uint16_t>(id));
    for (uint16_t& id : m_ids)
        id = newId[id];
    for (uint16_t& id : extra)
        id = newId[id];
}

}  // namespace vm::richtext
