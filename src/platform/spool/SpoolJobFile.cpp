#include "platform/spool/SpoolJobFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "automation/Text.h"

namespace vm::platform::spool {

namespace stdfs = std::filesystem;

namespace {

// Large enough that a 100 MB job costs few system calls.
constexpr size_t BufferSize = size_t { 1 } << 20;

[[noreturn]] void fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void writeAll(int fd, std::string_view bytes, const stdfs::path& path)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write " + path.string());
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// The number of "job-<digits>.<anything>", or 0 for any other name.
int jobNumberOf(std::string_view name)
{
    constexpr std::string_view prefix = "job-";
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    name.remove_prefix(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '.')
        return 0;
    return number;
}

int highestJobNumber(const stdfs::path& folder)
{
    int highest = 0;
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(folder, error))
        highest = std::max(highest, jobNumberOf(entry.path().filename().string()));
    if (error)
        throw std::system_error(error, "cannot list " + folder.string());
    return highest;
}

void writeFileAtomically(const stdfs::path& path, std::string_view bytes)
{
    // A fresh name, created exclusively: a file or link planted under a fixed staging
    // name is never opened or followed.
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX.staging")).string();
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(std::string_view(".staging").size()));
    if (fd < 0)
        fail("cannot create a file beside " + path.string());
    ::fchmod(fd, 0644);
    const stdfs::path staging = pattern;
    try {
        writeAll(fd, bytes, staging);
        if (::fsync(fd) != 0)
            fail("cannot write " + staging.string());
    } catch (...) {
        ::close(fd);
        ::unlink(staging.c_str());
        throw;
    }
    if (::close(fd) != 0 || ::rename(staging.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(staging.c_str());
        errno = saved;
        fail("cannot write " + path.string());
    }
}

}  // namespace

SpoolJobFile::SpoolJobFile(stdfs::path printerFolder, std::string extension)
    : m_folder(std::move(printerFolder))
    , m_extension(std::move(extension))
{
    std::string pattern = (m_folder / ".job-XXXXXX.staging").string();
    m_fd = ::mkstemps(pattern.data(), static_cast<int>(std::string_view(".staging").size()));
    if (m_fd < 0)
        fail("cannot create a job in " + m_folder.string());
    ::fchmod(m_fd, 0644);
    m_staging = pattern;
    m_buffer.reserve(BufferSize);
}

SpoolJobFile::~SpoolJobFile()
{
    discard();
}

std::string SpoolJobFile::jobFileName(int number, std::string_view extension)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return "job-" + std::string(digits) + "." + std::string(extension);
}

void SpoolJobFile::write(std::string_view bytes)
{
    if (m_buffer.size() + bytes.size() > BufferSize)
        flush();
    if (bytes.size() >= BufferSize)
        writeAll(m_fd, bytes, m_staging);
    else
        m_buffer.append(bytes);
}

void SpoolJobFile::flush()
{
    writeAll(m_fd, m_buffer, m_staging);
    m_buffer.clear();
}

int SpoolJobFile::publish(std::u16string_view documentName, int copies, std::string_view sides, std::string_view ticket)
{
    flush();
    if (::fsync(m_fd) != 0)
        fail("cannot write " + m_staging.string());
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail("cannot write " + m_staging.string());
    // Another writer may take a number between the scan and the rename: then try the next.
    int number = highestJobNumber(m_folder) + 1;
    while (::renameat2(AT_FDCWD, m_staging.c_str(), AT_FDCWD, (m_folder / jobFileName(number, m_extension)).c_str(),
               RENAME_NOREPLACE)
        != 0) {
        if (errno != EEXIST)
            fail("cannot publish a job in " + m_folder.string());
        ++number;
    }
    m_staging.clear();
    const stdfs::path job = m_folder / jobFileName(number, m_extension);
    nlohmann::json info = { { "document", automation::toUtf8(documentName) } };
    if (copies != 1)
        info["copies"] = copies;
    if (!sides.empty())
        info["sides"] = sides;
    if (!ticket.empty())
        info["ticket"] = ticket;
    try {
        writeFileAtomically(m_folder / jobFileName(number, "json"), info.dump(2) + "\n");
    } catch (...) {
        // Without its .json the job is incomplete: take it back rather than leave it half-made.
        ::unlink(job.c_str());
        throw;
    }
    return number;
}

void SpoolJobFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_staging.empty()) {
        ::unlink(m_staging.c_str());
        m_staging.clear();
    }
}

}  // namespace vm::platform::spool
