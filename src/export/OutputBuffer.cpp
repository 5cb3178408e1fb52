#include "export/OutputBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/AtomicFile.h"

namespace vm::exporters {

OutputBuffer::OutputBuffer(size_t blockBytes, platform::fs::AtomicFile* file)
    : m_block(std::make_unique_for_overwrite<char[]>(blockBytes))
    , m_capacity(blockBytes)
    , m_file(file)
{ }

void OutputBuffer::append(std::string_view bytes)
{
    char* put = reserve(bytes.size());
    std::memcpy(put, bytes.data(), bytes.size());
    advance(put + bytes.size());
}

void OutputBuffer::flush()
{
    assert(m_file && "flush without a file");
    m_file->write(contents());
    m_size = 0;
}

void OutputBuffer::makeRoom(size_t bytes)
{
    if (m_file)
        flush();
    if (m_capacity - m_size >= bytes)
        return;
    // Only one request larger than the whole block, or a buffer without a file, gets here.
    const size_t capacity = std::max(2 * m_capacity, m_size + bytes);
    auto block = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(block.get(), m_block.get(), m_size);
    m_block = std::move(block);
    m_capacity = capacity;
}

}  // namespace vm::exporters
