#include "platform/fs/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <pwd.h>
#include <random>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace vm::platform::fs {

using automation::AutomationError;
namespace err = automation::err;

int errorNumberFor(const std::error_code& error, const std::filesystem::path& path)
{
    switch (error.value()) {
    case ENOENT:
    case ENOTDIR: {
        std::error_code ignored;
        const auto parent = path.parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ignored))
            return err::PathNotFound;
        return err::FileNotFound;
    }
    case EACCES:
    case EPERM:
    case EROFS:
        return err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return err::DiskFull;
    case EIO:
        return err::DeviceIoError;
    case ENAMETOOLONG:
        return err::BadFileNameOrNumber;
    default:
        return err::PathFileAccessError;
    }
}

void raiseFor(const std::error_code& error, const std::filesystem::path& path)
{
    throw AutomationError(errorNumberFor(error, path));
}

namespace {

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

// Writes all of `bytes` to `fd`; false with errno set on failure.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::string readBytes(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw AutomationError(err::PathFileAccessError);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raiseFor(lastError(), path);
    // One allocation of the file's size, so a large print file is not held twice while
    // the string grows.
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const auto failure = lastError();
            ::close(fd);
            raiseFor(failure, path);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void writeBytesAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // The rename would replace a read-only file, which the original platform refuses.
    if (exists && S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        raiseFor(lastError(), path);
    std::filesystem::path temp = path;
    temp += ".vm003-XXXXXX";
    std::string pattern = temp.string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        raiseFor(lastError(), path);
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const auto failure = lastError();
        ::close(fd);
        ::unlink(pattern.c_str());
        raiseFor(failure, path);
    }
    if (::close(fd) != 0 || ::rename(pattern.c_str(), path.c_str()) != 0) {
        const auto failure = lastError();
        ::unlink(pattern.c_str());
        raiseFor(failure, path);
    }
}

void appendBytes(const std::filesystem::path& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        raiseFor(lastError(), path);
    if (!writeAll(fd, bytes)) {
        const auto failure = lastError();
        ::close(fd);
        raiseFor(failure, path);
    }
    if (::close(fd) != 0)
        raiseFor(lastError(), path);
}

void ensureFile(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            raiseFor(lastError(), path);
        ::close(fd);
        return;
    }
    if (S_ISDIR(info.st_mode))
        throw AutomationError(err::PathFileAccessError);
    // chmod by name needs no access to the contents, so even a file its owner may not
    // read becomes writable.
    if ((info.st_mode & S_IWUSR) == 0)
        ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

void ensureFolder(const std::filesystem::path& path)
{
    std::error_code error;
    // An existing file of that name is an access error, not a missing file.
    if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error))
        throw AutomationError(err::PathFileAccessError);
    std::filesystem::create_directories(path, error);
    if (error)
        raiseFor(error, path);
}

bool folderExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::filesystem::path shortPath(const std::filesystem::path& path)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    if (error)
        throw AutomationError(err::FileNotFound);
    return canonical;
}

std::filesystem::file_time_type lastModified(const std::filesystem::path& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        throw AutomationError(err::FileNotFound);
    return time;
}

std::u16string tempName()
{
    static constexpr char alphabet[] = "0123456789ABCDEF";
    static std::mt19937 generator {std::random_device {}()};
    std::uniform_int_distribution<int> pick(0, 15);
    std::string name = "rad";
    for (int i = 0; i < 5; ++i)
        name += alphabet[pick(generator)];
    name += ".tmp";
    return automation::ascii(name);
}

std::u16string computerName()
{
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return automation::fromUtf8(buffer);
}

std::u16string userName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return automation::fromUtf8(entry->pw_name);
    if (const char* user = std::getenv("USER"))
        return automation::fromUtf8(user);
    return {};
}

}  // namespace vm::platform::fs
