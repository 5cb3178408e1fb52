/*
 * Tells which files in one watched folder are finished being written. The constructor starts an
 * inotify watch and then lists the folder. readEvents drains the nonblocking descriptor into
 * m_waiting, which is keyed by name and keeps an arrival number, a closed flag and the time of the
 * last change. takeComplete checks each waiting file with isComplete and returns the finished
 * ones, removing them from the map; nextLook tells the caller how soon to call it again. A file is
 * finished once it was closed or has stayed quiet, and then either a write lease or a scan of
 * /proc shows that nothing holds it open.
 */
#include "capture/FolderWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::capture {

namespace stdfs = std::filesystem;

namespace {

// IN_CREATE and IN_MODIFY only restart a file's quiet time; IN_CLOSE_WRITE and IN_MOVED_TO also
// mark it closed. IN_ONLYDIR makes the watch fail when the path is not a folder.
constexpr uint32_t Events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_FROM
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The names in `folder` but . and ..; none when it cannot be read.
std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

std::optional<bool> leaseSaysOpen(const stdfs::path& file)
{
    struct stat info { };
    // Only a regular file can be written to; the rest is the capture folder's to refuse.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A write lease is granted only while no other descriptor has the file open.
    std::optional<bool> open;
    // The lease is dropped as soon as it is granted, because it is only a probe. EAGAIN or EBUSY
    // means another descriptor holds the file open. Any other error, such as not owning the file,
    // leaves the result nullopt.
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        open = false;
    } else if (errno == EAGAIN || errno == EBUSY) {
        open = true;
    }
    ::close(fd);
    return open;
}

bool openInAnyProcess(const stdfs::path& file)
{
    struct stat target { };
    if (::lstat(file.c_str(), &target) != 0)
        return false;
    // Only numeric /proc entries are processes; a process whose fd folder cannot be read yields no
    // entries and is passed over.
    for (const auto& process : entries("/proc")) {
        if (!std::all_of(process.begin(), process.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const std::string fds = "/proc/" + process + "/fd/";
        for (const auto& fd : entries(fds)) {
            struct stat info { };
            // stat follows each /proc fd link to the open file itself, so a matching device and
            // inode means that file is open.
            if (::stat((fds + fd).c_str(), &info) == 0 && info.st_dev == target.st_dev && info.st_ino == target.st_ino)
                return true;
        }
    }
    return false;
}

FolderWatch::FolderWatch(stdfs::path folder, std::chrono::milliseconds quiet, bool (*wanted)(std::string_view))
    : m_folder(std::move(folder))
    , m_quiet(quiet)
    , m_wanted(wanted)
{
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0 || ::inotify_add_watch(m_inotify, m_folder.c_str(), Events) < 0) {
        const std::string why = std::strerror(errno);
        if (m_inotify >= 0)
            ::close(m_inotify);
        throw WatchError("cannot watch " + m_folder.string() + ": " + why);
    }
    // Listed after the watch began, so that nothing falls between the two.
    listAll(Clock::now());
}

FolderWatch::~FolderWatch()
{
    ::close(m_inotify);
}

void FolderWatch::arrived(const std::string& name, bool closed, Clock::time_point now)
{
    auto [place, added] = m_waiting.try_emplace(name);
    // The order is set only when the name is new, so a file that keeps changing keeps its place: a
    // arrives (1), b arrives (2), a is written again and stays 1.
    if (added)
        place->second.order = ++m_arrivals;
    place->second.closed = closed;
    place->second.changed = now;
}

void FolderWatch::listAll(Clock::time_point now)
{
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(m_folder, error)) {
        const std::string name = entry.path().filename().string();
        if (m_wanted(name) && !entry.is_directory(error) && !m_waiting.contains(name))
            arrived(name, /*closed=*/false, now);
    }
}

void FolderWatch::readEvents()
{
    // The buffer is aligned so that each record can be read through an inotify_event pointer. The
    // loop stops once read returns nothing more.
    alignas(inotify_event) char buffer[16384];
    const auto now = Clock::now();
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is its header followed by len bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // After an overflow, events are lost; listing the folder again adds any names not yet
            // waiting, as not closed.
            if (event->mask & IN_Q_OVERFLOW) {
                listAll(now);
                continue;
            }
            // IN_IGNORED comes when the kernel drops the watch.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                throw WatchError(m_folder.string() + " was removed or moved away");
            if (event->len == 0 || (event->mask & IN_ISDIR))
                continue;
            const std::string name = event->name;
            if (!m_wanted(name))
                continue;
            if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                m_waiting.erase(name);
            else
                arrived(name, (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0, now);
        }
    }
}

std::vector<std::string> FolderWatch::takeComplete(Clock::time_point now)
{
    std::vector<std::pair<uint64_t, std::string>> complete;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        const stdfs::path file = m_folder / it->first;
        Waiting& waiting = it->second;
        struct stat info { };
        // A file that vanished or became a folder leaves the map unreported.
        if (::lstat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
            it = m_waiting.erase(it);
            continue;
        }
        if (isComplete(file, waiting, now)) {
            complete.emplace_back(waiting.order, it->first);
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    // Sorting the pairs by arrival number gives arrival order instead of the map's name order.
    std::sort(complete.begin(), complete.end());
    std::vector<std::string> names;
    for (auto& [order, name] : complete)
        names.push_back(std::move(name));
    return names;
}

bool FolderWatch::isComplete(const stdfs::path& file, Waiting& waiting, Clock::time_point now)
{
    // A stamp that differs from the last one seen restarts the quiet period.
    if (const auto stamp = platform::fs::fileStamp(file); stamp != waiting.stamp) {
        waiting.stamp = stamp;
        waiting.changed = now;
    }
    const bool quiet = now - waiting.changed >= m_quiet;
    if (!waiting.closed && !quiet)
        return false;
    // When a lease can be tried, its answer alone decides, even before the quiet period ends for a
    // closed file.
    if (const auto open = leaseSaysOpen(file))
        return !*open;
    // Without a lease (another user's file, a file system that grants none) a close tells
    // little: another writer may still have it open. The file must stay unchanged too,
    // and no descriptor this process can see may have it.
    return quiet && !openInAnyProcess(file);
}

std::optional<std::chrono::milliseconds> FolderWatch::nextLook() const
{
    if (m_waiting.empty())
        return std::nullopt;
    // The interval is a fifth of the quiet period, at least 10 ms: 2000 ms gives 400 ms, 20 ms
    // gives 10 ms.
    return std::max(m_quiet / 5, std::chrono::milliseconds(10));
}

}  // namespace vm::capture
