#include "print/LineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/fs/Files.h"

namespace vm::print {

namespace {

constexpr size_t BlockSize = size_t { 1 } << 20;

[[noreturn]] void fail(int error, const std::filesystem::path& path)
{
    throw std::system_error(error, std::generic_category(), path.string());
}

}  // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : m_path(path)
{
    m_fd = platform::fs::openForReading(path);
    m_buffer.resize(BlockSize);
}

LineReader::~LineReader()
{
    ::close(m_fd);
}

void LineReader::rewind()
{
    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        fail(errno, m_path);
    m_begin = m_end = 0;
    m_atEnd = false;
}

bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    // Keep the unread part at the front; grow only for a line longer than the buffer.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_buffer.size()) {
        // A file that keeps growing while it is read must not grow the line without end.
        if (m_buffer.size() > platform::fs::MaxReadBytes)
            fail(EFBIG, m_path);
        m_buffer.resize(m_buffer.size() * 2);
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno, m_path);
        if (n == 0)
            m_atEnd = true;
        m_end += static_cast<size_t>(n);
        return n > 0;
    }
}

std::optional<std::string_view> LineReader::next()
{
    size_t searchFrom = m_begin;
    for (;;) {
        const char* data = m_buffer.data();
        const void* cr = std::memchr(data + searchFrom, '\r', m_end - searchFrom);
        if (cr) {
            const size_t at = static_cast<const char*>(cr) - data;
            // A CR at the end of the data read so far may be the first half of CR LF.
            if (at + 1 < m_end || m_atEnd) {
                const std::string_view line(data + m_begin, at - m_begin);
                m_begin = at + 1;
                if (m_begin < m_end && data[m_begin] == '\n')
                    ++m_begin;
                return line;
            }
        } else if (m_atEnd) {
            if (m_begin == m_end)
                return std::nullopt;
            const std::string_view line(data + m_begin, m_end - m_begin);
            m_begin = m_end;
            return line;
        }
        const size_t scanned = (cr ? static_cast<const char*>(cr) - data : m_end) - m_begin;
        fill();
        searchFrom = m_begin + scanned;
    }
}

}  // namespace vm::print
