#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fs/Files.h"

namespace vm::capture {

/// Thrown when a folder cannot be watched (any more); the text says why.
class WatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Tells which files of one folder are written completely (inotify). A file is complete
/// when no process has it open (a write lease can be taken) and either its writer closed
/// it or moved it in, or it has not changed for `quiet`: the last is how files that
/// were there before the watch began, or that came by other means (a link, a copy that
/// keeps it open), are judged. Where no lease can be had (a file of another user, a
/// file system without leases) a file is complete only when it has not changed for
/// `quiet` and no descriptor in /proc has it open; without root, the descriptors of
/// other users' processes cannot be seen there, and only the quiet period holds for
/// them. Folders, and names `wanted` refuses, are left out.
class FolderWatch {
public:
    using Clock = std::chrono::steady_clock;

    /// Starts watching, then counts every file already there as arrived. Throws
    /// WatchError when the folder cannot be watched.
    FolderWatch(std::filesystem::path folder, std::chrono::milliseconds quiet, bool (*wanted)(std::string_view name));
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /// The descriptor to wait on (readable when events came).
    int descriptor() const { return m_inotify; }
    /// Reads the events that came; throws WatchError when the folder itself went away.
    void readEvents();
    /// The files complete at `now`, in the order they arrived; each is given once (until
    /// it arrives again).
    std::vector<std::string> takeComplete(Clock::time_point now);
    /// How long until a waiting file should be looked at again; nullopt: none waits.
    std::optional<std::chrono::milliseconds> nextLook() const;

private:
    struct Waiting {
        uint64_t order = 0;
        bool closed = false;  // its writer closed it, or it was moved in
        std::optional<platform::fs::FileStamp> stamp;
        Clock::time_point changed;
    };
    void arrived(const std::string& name, bool closed, Clock::time_point now);
    bool isComplete(const std::filesystem::path& file, Waiting& waiting, Clock::time_point now);
    void listAll(Clock::time_point now);

    std::filesystem::path m_folder;
    std::chrono::milliseconds m_quiet;
    bool (*m_wanted)(std::string_view);
    int m_inotify = -1;
    uint64_t m_arrivals = 0;
    std::map<std::string, Waiting> m_waiting;
};

/// Whether another descriptor has the regular file open, as a write lease tells; nullopt
/// when no lease can be had (only the file's owner or root may take one, and not on
/// every file system). False for anything but a regular file.
std::optional<bool> leaseSaysOpen(const std::filesystem::path& file);

/// Whether a descriptor of any process, this one's too, has the file open, as /proc
/// shows: only of the processes this one may look into (its user's; all as root).
bool openInAnyProcess(const std::filesystem::path& file);

}  // namespace vm::capture
