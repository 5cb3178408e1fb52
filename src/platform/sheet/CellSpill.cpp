/*
 * Keeps sheet cells in an unnamed temporary file as binary records of varying length. The records
 * are buffered in memory and written in chunks of about a megabyte. The put methods append
 * records, and read() flushes and hands a Reader the size written so far. If the records came in
 * row order, the Reader streams the file through a buffer; otherwise it loads the whole file and
 * sorts an index of record offsets by row, column and arrival. Reader::next merges each row's
 * records into one SheetCell per column, so a later value or font for a cell replaces an earlier
 * one.
 */
#include "platform/sheet/CellSpill.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/sheet/CellAddress.h"
#include "platform/sheet/SheetError.h"

namespace vm::platform::sheet {

namespace {

// On disk a record is: row (uint32), column (uint16), type (uint8), then the payload:
// a double for numbers, booleans and dates; a uint32 length and the UTF-8 bytes for
// text and formulas; nothing for blanks; an int32 font index and a uint64 sequence
// for fonts. Native byte order: the file never outlives the process.
constexpr size_t headerSize = 4 + 2 + 1;
// A type byte outside the CellKind values; such records change only a cell's font, never its
// value.
constexpr uint8_t fontType = 0x80;
// Once the buffered bytes reach this size, the put that reached it writes them out.
constexpr size_t flushThreshold = 1 << 20;

bool isTextType(uint8_t type)
{
    return type == static_cast<uint8_t>(CellKind::Text) || type == static_cast<uint8_t>(CellKind::Formula);
}

template <typename T> T load(const char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename T> void store(std::string& out, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// The payload's size; for text, `payload` must hold its length field.
size_t payloadSize(uint8_t type, const char* payload)
{
    if (type == fontType)
        return 4 + 8;
    if (type == static_cast<uint8_t>(CellKind::Formula))
        return 4 + load<uint32_t>(payload) + 8;  // the text, then the value it computes
    if (isTextType(type))
        return 4 + load<uint32_t>(payload);
    if (type == static_cast<uint8_t>(CellKind::Blank))
        return 0;
    return 8;
}

[[noreturn]] void raiseStoreError(const char* action, int error)
{
    raiseSheetError(std::string("Cannot ") + action + " the workbook's temporary cell store in "
        + std::filesystem::temp_directory_path().string() + ": " + std::strerror(error));
}

int createUnlinkedFile()
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    // O_TMPFILE creates a file with no name, which is gone once the descriptor is closed.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // File systems without O_TMPFILE: a named file, unlinked at once.
    std::string name = folder + "/vm003-cells-XXXXXX";
    // The descriptor keeps the file usable after the unlink below.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        raiseStoreError("create", errno);
    ::unlink(name.c_str());
    return fd;
}

bool readAt(int fd, char* bytes, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes means the file ended before `size` bytes were read; that case and an error
        // both give false.
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

}  // namespace

CellSpill::CellSpill()
    : m_fd(createUnlinkedFile())
{
    // The extra room lets most records that cross the threshold be appended without reallocating.
    m_pending.reserve(flushThreshold + 4096);
}

CellSpill::~CellSpill()
{
    ::close(m_fd);
}

void CellSpill::putHeader(int32_t row, int32_t column, CellKind kind)
{
    // Once a record goes to a row below the highest seen so far, the flag stays false for the rest
    // of the spill's life.
    if (row < m_lastRow)
        m_inRowOrder = false;
    m_lastRow = std::max(m_lastRow, row);
    store(m_pending, static_cast<uint32_t>(row));
    // The column is narrowed to 16 bits, which MaxColumns fits.
    store(m_pending, static_cast<uint16_t>(column));
    store(m_pending, static_cast<uint8_t>(kind));
}

void CellSpill::putNumber(int32_t row, int32_t column, CellKind kind, double value)
{
    putHeader(row, column, kind);
    store(m_pending, value);
    if (m_pending.size() >= flushThreshold)
        flush();
}

void CellSpill::putText(int32_t row, int32_t column, std::string_view utf8)
{
    putHeader(row, column, CellKind::Text);
    store(m_pending, static_cast<uint32_t>(utf8.size()));
    m_pending.append(utf8);
    if (m_pending.size() >= flushThreshold)
        flush();
}

void CellSpill::putFormula(int32_t row, int32_t column, std::string_view utf8, double result)
{
    putHeader(row, column, CellKind::Formula);
    store(m_pending, static_cast<uint32_t>(utf8.size()));
    m_pending.append(utf8);
    store(m_pending, result);
    if (m_pending.size() >= flushThreshold)
        flush();
}

void CellSpill::putBlank(int32_t row, int32_t column)
{
    putHeader(row, column, CellKind::Blank);
    if (m_pending.size() >= flushThreshold)
        flush();
}

void CellSpill::putFont(int32_t row, int32_t column, int32_t font, uint64_t sequence)
{
    putHeader(row, column, static_cast<CellKind>(fontType));
    store(m_pending, font);
    store(m_pending, sequence);
    if (m_pending.size() >= flushThreshold)
        flush();
}

void CellSpill::flush()
{
    size_t done = 0;
    while (done < m_pending.size()) {
        // Each write goes to the file offset just after the bytes already written, so a partial
        // write resumes where it stopped.
        const ssize_t wrote
            = ::pwrite(m_fd, m_pending.data() + done, m_pending.size() - done, static_cast<off_t>(m_written + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write of zero bytes sets no errno, so it is reported as no space.
            const int error = wrote < 0 ? errno : ENOSPC;
            // The records that did not fit are dropped, so that the store stays whole.
            m_pending.clear();
            // m_written does not move, so the Reader's size leaves out the partly written bytes,
            // and the next flush writes over them.
            raiseStoreError("write", error);
        }
        done += static_cast<size_t>(wrote);
    }
    m_written += done;
    m_pending.clear();
}

CellSpill::Reader CellSpill::read()
{
    flush();
    // The Reader gets the size written so far and never sees later appends. It uses the spill's
    // descriptor, which the spill closes in its destructor, so the Reader must not be used after
    // the spill is gone.
    return Reader(m_fd, m_written, !m_inRowOrder);
}

CellSpill::Reader::Reader(int fd, uint64_t size, bool sorted)
    : m_fd(fd)
    , m_size(size)
    , m_sorted(sorted)
    , m_slotOfColumn(MaxColumns + 1, -1)
{
    // The slot table is indexed directly by column number, from 0 to MaxColumns. Streamed reading
    // starts with a buffer of the flush size.
    if (!sorted) {
        m_buffer.resize(flushThreshold);
        return;
    }
    m_all.resize(size);
    if (!readAt(fd, m_all.data(), size, 0))
        raiseStoreError("read", errno ? errno : EIO);
    for (size_t offset = 0; offset < m_all.size();) {
        const char* p = m_all.data() + offset;
        m_entries.push_back({ static_cast<int32_t>(load<uint32_t>(p)), load<uint16_t>(p + 4), offset });
        // A record's length comes from its type byte and, for text, from its length field, so the
        // records are found by walking from offset 0.
        offset += headerSize + payloadSize(static_cast<uint8_t>(p[6]), p + headerSize);
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        // Ties go to the earlier offset, so next() applies a cell's records in the order they were
        // written and the last one wins.
        return a.row != b.row ? a.row < b.row : a.column != b.column ? a.column < b.column : a.offset < b.offset;
    });
}

const char* CellSpill::Reader::ensure(size_t bytes)
{
    if (m_end - m_begin >= bytes)
        return m_buffer.data() + m_begin;
    // Moves the unread tail to the front before reading, so a record split across two reads
    // becomes contiguous.
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    if (m_buffer.size() < bytes)
        m_buffer.resize(bytes);
    // Reads whichever is smaller, the free room or the rest of the file. Example: a 1 MiB buffer
    // holding 100 unread bytes, with 300 bytes left in the file, reads 300.
    const size_t wanted = std::min<uint64_t>(m_buffer.size() - m_end, m_size - m_fileOffset);
    if (!readAt(m_fd, m_buffer.data() + m_end, wanted, m_fileOffset))
        raiseStoreError("read", errno ? errno : EIO);
    m_end += wanted;
    m_fileOffset += wanted;
    // Fewer than `bytes` bytes after reading to the end means only a short tail is left, so the
    // result is null.
    return m_end >= bytes ? m_buffer.data() : nullptr;
}

namespace {

// Fills `record` from the bytes of one whole record.
template <typename Record> void decode(const char* p, Record& record)
{
    record.row = static_cast<int32_t>(load<uint32_t>(p));
    record.column = load<uint16_t>(p + 4);
    record.type = static_cast<uint8_t>(p[6]);
    const char* payload = p + headerSize;
    // Cleared first, because the same Record is reused for every read and earlier values must not
    // carry over.
    record.number = 0;
    record.text.clear();
    if (record.type == fontType) {
        record.font = load<int32_t>(payload);
        record.sequence = load<uint64_t>(payload + 4);
    } else if (isTextType(record.type)) {
        const uint32_t length = load<uint32_t>(payload);
        record.text.assign(payload + 4, length);
        if (record.type == static_cast<uint8_t>(CellKind::Formula))
            record.number = load<double>(payload + 4 + length);
    } else if (record.type != static_cast<uint8_t>(CellKind::Blank)) {
        record.number = load<double>(payload);
    }
}

}  // namespace

bool CellSpill::Reader::readStreamed(Record& record)
{
    const char* p = ensure(headerSize);
    if (!p)
        return false;
    const uint8_t type = static_cast<uint8_t>(p[6]);
    // A text record's full size is known only after its length field, hence the second step before
    // the whole record is ensured.
    if (isTextType(type))
        p = ensure(headerSize + 4);
    const size_t size = p ? headerSize + payloadSize(type, p + headerSize) : 0;
    p = p ? ensure(size) : nullptr;
    // A header without the rest of its record means the file is truncated.
    if (!p)
        raiseStoreError("read", EIO);
    decode(p, record);
    m_begin += size;
    return true;
}

bool CellSpill::Reader::readSorted(Record& record)
{
    if (m_nextEntry == m_entries.size())
        return false;
    decode(m_all.data() + m_entries[m_nextEntry++].offset, record);
    return true;
}

bool CellSpill::Reader::readRecord(Record& record)
{
    return m_sorted ? readSorted(record) : readStreamed(record);
}

bool CellSpill::Reader::next(int32_t& row, std::vector<SheetCell>& cells)
{
    cells.clear();
    // The lookahead holds the first record of this row, read at the end of the previous call; it
    // is empty only at the start and after the end.
    if (!m_hasLookahead && !readRecord(m_lookahead))
        return false;
    row = m_lookahead.row;
    do {
        const Record& record = m_lookahead;
        int32_t& slot = m_slotOfColumn[record.column];
        // The first record for a column in this row makes a new cell, and later records for that
        // column update the same cell.
        if (slot < 0) {
            slot = static_cast<int32_t>(cells.size());
            cells.push_back(SheetCell { .column = record.column });
        }
        SheetCell& cell = cells[static_cast<size_t>(slot)];
        // Font records set only the font fields and value records only the value, so a cell keeps
        // its last value and its last font independently.
        if (record.type == fontType) {
            cell.font = record.font;
            cell.fontSequence = record.sequence;
        } else {
            cell.kind = static_cast<CellKind>(record.type);
            cell.number = record.number;
            cell.text = record.text;
        }
        // Rows never decrease in either reading mode, so each row's records are contiguous and the
        // first record of another row ends this one.
        m_hasLookahead = readRecord(m_lookahead);
    } while (m_hasLookahead && m_lookahead.row == row);
    // Only the columns used in this row are reset, so the cost follows the row's number of cells
    // rather than the size of the table.
    for (const SheetCell& cell : cells)
        m_slotOfColumn[cell.column] = -1;
    // Streamed rows keep their records in the order written, so the cells are sorted by column
    // here.
    std::sort(cells.begin(), cells.end(), [](const SheetCell& a, const SheetCell& b) { return a.column < b.column; });
    return true;
}

}  // namespace vm::platform::sheet
