#include "cli/FolderWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::cli {

namespace stdfs = std::filesystem;

namespace {

constexpr uint32_t Events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_FROM
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

bool openElsewhere(const stdfs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A write lease is granted only while no other descriptor has the file open.
    bool busy = false;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        busy = errno == EAGAIN || errno == EBUSY;
    ::close(fd);
    return busy;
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
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                listAll(now);
                continue;
            }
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
        if (::lstat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
            it = m_waiting.erase(it);
            continue;
        }
        bool ready = false;
        if (waiting.closed) {
            ready = !openElsewhere(file);
        } else if (const auto stamp = platform::fs::fileStamp(file); stamp != waiting.stamp) {
            waiting.stamp = stamp;
            waiting.changed = now;
        } else {
            ready = now - waiting.changed >= m_quiet && !openElsewhere(file);
        }
        if (ready) {
            complete.emplace_back(waiting.order, it->first);
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(complete.begin(), complete.end());
    std::vector<std::string> names;
    for (auto& [order, name] : complete)
        names.push_back(std::move(name));
    return names;
}

std::optional<std::chrono::milliseconds> FolderWatch::nextLook() const
{
    if (m_waiting.empty())
        return std::nullopt;
    return std::max(m_quiet / 5, std::chrono::milliseconds(10));
}

}  // namespace vm::cli
