#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells of a sheet as they come, appended to a compact binary file of our own in
// the temporary folder and read back in row order when the workbook is saved. Memory
// stays flat whatever the number of cells, as long as they come row by row.
namespace vm::platform::sheet {

/// What a cell holds.
enum class CellKind : uint8_t {
    None,  // nothing written (only a font, say)
    Blank,  // written empty (Empty, Null)
    Number,
    Boolean,
    Date,  // `number` is the spreadsheet's serial date
    Text,
    Formula,  // `text` is the A1 formula, starting with "="; `number` the value it computes
};

/// A cell as saved: the last value written to it and the last font set on it.
struct SheetCell {
    int32_t column = 0;
    CellKind kind = CellKind::None;
    double number = 0;  // Number, Date, Boolean (0 or 1), a Formula's value
    std::string text;  // Text, Formula; UTF-8
    int32_t font = -1;  // index in the sheet's font names; -1: never set
    uint64_t fontSequence = 0;  // the sheet's change counter when the font was set
};

class CellSpill {
public:
    /// Creates the file (already unlinked: nothing is left behind whatever happens);
    /// raises 1004 when the temporary folder does not take it.
    CellSpill();
    ~CellSpill();
    CellSpill(const CellSpill&) = delete;
    CellSpill& operator=(const CellSpill&) = delete;

    // Records for cell (row, column), both 1-based and on the sheet (not checked here).
    // A write failure (disk full) raises 1004.
    void putNumber(int32_t row, int32_t column, CellKind kind, double value);  // Number, Boolean, Date
    void putText(int32_t row, int32_t column, std::string_view utf8);
    void putFormula(int32_t row, int32_t column, std::string_view utf8, double result);
    void putBlank(int32_t row, int32_t column);
    void putFont(int32_t row, int32_t column, int32_t font, uint64_t sequence);

    /// False once a record went to a row above one written before it: reading then
    /// sorts all records in memory.
    bool inRowOrder() const { return m_inRowOrder; }

    class Reader;
    /// Reads the records written so far; more may be appended afterwards.
    Reader read();

private:
    void putHeader(int32_t row, int32_t column, CellKind kind);
    void flush();

    int m_fd = -1;
    std::string m_pending;
    uint64_t m_written = 0;
    int32_t m_lastRow = 0;
    bool m_inRowOrder = true;
};

/// The cells of the spill row by row, rows ascending, each row's cells by column.
class CellSpill::Reader {
public:
    /// The next row that has cells; false at the end.
    bool next(int32_t& row, std::vector<SheetCell>& cells);

private:
    friend class CellSpill;
    Reader(int fd, uint64_t size, bool sorted);

    // One record, decoded.
    struct Record {
        int32_t row = 0;
        int32_t column = 0;
        uint8_t type = 0;
        double number = 0;
        std::string text;
        int32_t font = -1;
        uint64_t sequence = 0;
    };
    bool readRecord(Record& record);
    bool readStreamed(Record& record);
    bool readSorted(Record& record);
    // Makes `bytes` bytes available at m_buffer[m_begin]; null at the end of the file.
    const char* ensure(size_t bytes);

    struct Entry {
        int32_t row;
        int32_t column;
        uint64_t offset;
    };

    int m_fd;
    uint64_t m_size;
    uint64_t m_fileOffset = 0;  // of the byte after m_buffer's end
    std::vector<char> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_sorted;
    std::string m_all;  // sorted: the whole file
    std::vector<Entry> m_entries;  // sorted: the records by row, column, arrival
    size_t m_nextEntry = 0;
    bool m_hasLookahead = false;
    Record m_lookahead;
    std::vector<int32_t> m_slotOfColumn;
};

}  // namespace vm::platform::sheet
