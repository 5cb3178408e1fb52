#include "platform/fs/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Environment.h"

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
    case EROFS: return err::PermissionDenied;
    case ENOSPC:
    case EDQUOT: return err::DiskFull;
    case EIO: return err::DeviceIoError;
    case ENAMETOOLONG: return err::BadFileNameOrNumber;
    case EFBIG: return 7;  // Out of memory: the file cannot be held
    case EEXIST: return 58;  // File already exists
    default: return err::PathFileAccessError;
    }
}

void raiseFor(const std::error_code& error, const std::filesystem::path& path)
{
    raiseAbout(errorNumberFor(error, path), path);
}

void raiseAbout(int number, const std::filesystem::path& path)
{
    AutomationError failure(number);
    failure.setFileName(automation::fromUtf8(path.string()));
    throw failure;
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

int unreadableReason(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    if (static_cast<uint64_t>(info.st_size) > MaxReadBytes)
        return EFBIG;
    return 0;
}

int openForReading(const std::filesystem::path& path)
{
    // Without O_NONBLOCK opening a pipe would wait for a writer before it can be refused;
    // on a regular file the flag changes nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        raiseFor(lastError(), path);
    const int reason = unreadableReason(fd);
    if (reason == 0)
        return fd;
    ::close(fd);
    const std::u16string name = automation::fromUtf8(path.string());
    switch (reason) {
    case EISDIR: throw AutomationError(err::PathFileAccessError, name + u" is a folder, not a file");
    case EINVAL: throw AutomationError(err::PathFileAccessError, name + u" is not a regular file");
    case EFBIG: throw AutomationError(7, name + u" is larger than 2 GB, more than can be read");
    default: raiseFor(std::error_code(reason, std::generic_category()), path);
    }
}

std::string readBytes(const std::filesystem::path& path)
{
    const int fd = openForReading(path);
    // One allocation of the file's size, so a large print file is not held twice while
    // the string grows; a file that grows meanwhile is read only as far as it was.
    struct stat info { };
    ::fstat(fd, &info);
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const auto failure = lastError();
            ::close(fd);
            raiseFor(failure, path);
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

void ensurePrivateFolder(const std::filesystem::path& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        raiseFor(lastError(), path);
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0)
        raiseFor(lastError(), path);
    const bool own = S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (!own)
        throw AutomationError(err::PathFileAccessError,
            automation::fromUtf8(path.string()) + u" is not a folder of this user's own that others cannot change");
}

bool isOwnFile(const std::filesystem::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<FileStamp> fileStamp(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec };
}

std::optional<FileStamp> fileStamp(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return FileStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec };
}

void writeBytesAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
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
    struct stat info { };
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
        raiseAbout(err::FileNotFound, path);
    return canonical;
}

std::filesystem::file_time_type lastModified(const std::filesystem::path& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        raiseAbout(err::FileNotFound, path);
    return time;
}

std::u16string tempName()
{
    static constexpr char alphabet[] = "0123456789ABCDEF";
    static std::mt19937 generator { std::random_device {}() };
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
    if (const auto user = environment::user())
        return automation::fromUtf8(*user);
    return {};
}

}  // namespace vm::platform::fs
