#include "export/ColumnMarks.h"

namespace vm::exporters {

ColumnMarks::ColumnMarks()
    : m_entries(11, 0)
{ }

void ColumnMarks::startRecording()
{
    m_next = 1;
}

bool ColumnMarks::take(int16_t column)
{
    if (m_next > MaxMarks)
        return false;
    m_entries.resize(m_next + 1);
    m_entries[m_next] = column;
    ++m_next;
    // The entry after the last mark is always 0, also where an earlier, longer
    // recording left a mark: that stale mark would add a cell nobody asked for.
    m_entries.resize(m_next);
    m_entries.push_back(0);
    return true;
}

void ColumnMarks::finishRecording()
{
    m_next = 0;
    m_entries[0] = 0;
}

}  // namespace vm::exporters
