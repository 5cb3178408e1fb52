#include "reports/TextReportWriter.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"

namespace vm::reports {

namespace {

constexpr size_t BufferBytes = size_t { 1 } << 16;

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

}  // namespace

TextReportWriter::TextReportWriter(std::filesystem::path target)
    : m_target(std::move(target))
{
    struct stat old { };
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    // A rename would replace a read-only file, which the platform refuses to overwrite.
    if (exists && S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        platform::fs::raiseFor(lastError(), m_target);
    m_tempPath = m_target.string() + ".vm003-XXXXXX";
    m_fd = ::mkstemp(m_tempPath.data());
    if (m_fd < 0)
        platform::fs::raiseFor(lastError(), m_target);
    ::fchmod(m_fd, exists ? (old.st_mode & 07777) : 0644);
    m_buffer.reserve(BufferBytes + 512);
}

TextReportWriter::~TextReportWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_tempPath.c_str());
    }
}

void TextReportWriter::writeLine(std::u16string_view text)
{
    const auto& codePage = platform::fs::systemCodePage();
    for (const char16_t unit : text)
        m_buffer.push_back(codePage.toByte(unit));
    m_buffer += "\r\n";
    if (m_buffer.size() >= BufferBytes)
        flush();
}

void TextReportWriter::flush()
{
    std::string_view rest = m_buffer;
    while (!rest.empty()) {
        const ssize_t n = ::write(m_fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            platform::fs::raiseFor(lastError(), m_target);
        rest.remove_prefix(static_cast<size_t>(n));
    }
    m_buffer.clear();
}

void TextReportWriter::commit()
{
    flush();
    if (::fsync(m_fd) != 0)
        platform::fs::raiseFor(lastError(), m_target);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        const auto failure = lastError();
        ::unlink(m_tempPath.c_str());
        platform::fs::raiseFor(failure, m_target);
    }
}

}  // namespace vm::reports
