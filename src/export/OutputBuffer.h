#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <string_view>

namespace vm::platform::fs {
class AtomicFile;
}

namespace vm::exporters {

/// Output gathered in one block of memory, so that a file is written with one write() per
/// block and a converter can write through a plain pointer instead of appending piece by
/// piece. With a file, a block that lacks room is written to it and starts again empty;
/// without one, the block grows and keeps everything. All sizes are in bytes.
class OutputBuffer {
public:
    /// `file`, when given, must outlive the buffer; bytes not yet flushed are not written.
    explicit OutputBuffer(size_t blockBytes, platform::fs::AtomicFile* file = nullptr);

    /// Where the next bytes go, with room for at least `bytes` of them (the block is written
    /// out or grown first when short). Valid until the next call that changes the buffer.
    char* reserve(size_t bytes)
    {
        if (m_capacity - m_size < bytes)
            makeRoom(bytes);
        return m_block.get() + m_size;
    }
    /// Takes the bytes written from the last reserve() up to `end` as output.
    void advance(const char* end)
    {
        assert(end >= m_block.get() + m_size && end <= m_block.get() + m_capacity && "advance past the reserved room");
        m_size = static_cast<size_t>(end - m_block.get());
    }
    void append(std::string_view bytes);

    /// Writes the gathered bytes to the file; the block starts again empty.
    void flush();
    /// The bytes gathered and not yet written.
    std::string_view contents() const { return { m_block.get(), m_size }; }

private:
    void makeRoom(size_t bytes);

    std::unique_ptr<char[]> m_block;
    size_t m_capacity;
    size_t m_size = 0;
    platform::fs::AtomicFile* m_file;
};

}  // namespace vm::exporters
