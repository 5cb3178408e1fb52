#pragma once

#include <cstdint>
#include <vector>

namespace vm::exporters {

/// The column marks of the viewer's spreadsheet export: positions (0-based columns of
/// the page text) that the user sets by clicking in the page while a recording runs.
/// The list starts as entries 0 to 10, all 0. A recording stores its marks from entry
/// 1 on; after each mark the list ends one entry past it, and that entry is 0. Entry i
/// to entry i + 1 is one cell of a line, so the text after the last mark is not
/// exported.
class ColumnMarks {
public:
    ColumnMarks();

    /// Starts a recording: the next mark goes to entry 1.
    void startRecording();
    /// Stores `column` as the next mark. False when the list is full (MaxMarks marks, as
    /// many cells as a sheet row takes): the mark is not taken.
    bool take(int16_t column);
    /// Ends the recording before an export: entry 0 becomes 0.
    void finishRecording();

    const std::vector<int16_t>& entries() const { return m_entries; }
    static constexpr int MaxMarks = 254;

private:
    std::vector<int16_t> m_entries;
    int m_next = 0;  // entry of the next mark; 0 while no recording runs
};

}  // namespace vm::exporters
