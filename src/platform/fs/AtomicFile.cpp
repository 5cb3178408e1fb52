#include "platform/fs/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "platform/fs/Files.h"

namespace vm::platform::fs {

namespace {

// How much is written before the disk is asked to start on it: enough that the request
// costs little, little enough that the disk is kept busy.
constexpr off_t WritebackBytes = off_t { 1 } << 20;

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

// The process's file-creation mask. /proc tells it without changing it; umask() can only
// be read by setting it, which would race with files other threads create meanwhile, so
// it is the last resort.
mode_t creationMask()
{
    if (std::ifstream status("/proc/self/status"); status) {
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Umask:", 0) == 0)
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& path)
    : m_path(path)
{
    // An empty name would stage a file in the working folder and then fail to rename it.
    if (path.empty())
        raiseAbout(automation::err::BadFileNameOrNumber, path);
    struct stat old { };
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // The rename would replace a read-only file, which the original platform refuses.
    if (exists && S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        raiseFor(lastError(), path);
    std::string pattern = path.string() + ".vm003-XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        raiseFor(lastError(), path);
    m_temp = pattern;
    // mkstemp makes the file 0600; it gets the mode the file will have from the start, so
    // that it is never readable by more people than the finished file.
    ::fchmod(m_fd, exists ? old.st_mode & 07777 : 0666 & ~creationMask());
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temp.c_str());
    }
}

void AtomicFile::fail()
{
    const auto failure = lastError();
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.c_str());
    raiseFor(failure, m_path);
}

void AtomicFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail();
        bytes.remove_prefix(static_cast<size_t>(n));
        m_written += n;
    }
    startWriteback();
}

void AtomicFile::startWriteback()
{
    // Left to itself the kernel writes the pages out only after a delay, and commit()'s
    // fsync would then wait for nearly the whole file after the last write; asked early,
    // the disk works while the caller still produces the rest. Only a request: fsync
    // still decides durability and reports failures, so an error here is ignored.
    if (m_written - m_writebackFrom < WritebackBytes)
        return;
    ::sync_file_range(m_fd, m_writebackFrom, m_written - m_writebackFrom, SYNC_FILE_RANGE_WRITE);
    m_writebackFrom = m_written;
}

void AtomicFile::commit()
{
    // A file written by name through another descriptor is the same file: this one
    // flushes what was written there too.
    if (::fsync(m_fd) != 0)
        fail();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const auto failure = lastError();
        ::unlink(m_temp.c_str());
        raiseFor(failure, m_path);
    }
}

}  // namespace vm::platform::fs
