#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vm::printserver {

/// A job as the archive keeps it.
struct ArchivedJob {
    int64_t id = 0;  // the archive's own number, from 1
    std::string printer;
    int job = 0;  // the server's job number
    std::string title;
    std::string user;
    int64_t received = 0;  // seconds since 1970, UTC
    std::filesystem::path pdf;  // in the archive folder
    int pages = 0;
};

/// What a search asks for; empty fields ask for nothing.
struct ArchiveQuery {
    std::string text;  // words or a phrase that the job's text or title holds
    std::string printer;
    int64_t from = 0;  // received at or after (seconds since 1970); 0: any
    int64_t until = 0;  // received before; 0: any
    int limit = 100;
};

/// A job to keep.
struct ArchiveEntry {
    std::string printer;
    int job = 0;
    std::string title;
    std::string user;
    int64_t received = 0;
    std::string pdf;
    std::string text;
    int pages = 0;
    std::string key;  // tells a job apart from every other, so that one kept already is not kept twice
};

/// The archive folder: a PDF per job, named by date, job number and title and never
/// written over, and archive.sqlite beside them with each job's text for full-text
/// search (FTS5). Safe to use from several threads; several processes may read it.
class JobArchive {
public:
    /// Opens (creating) the archive in `folder`; raises JobError when it cannot.
    explicit JobArchive(const std::filesystem::path& folder);
    ~JobArchive();
    JobArchive(const JobArchive&) = delete;
    JobArchive& operator=(const JobArchive&) = delete;

    /// Writes the PDF (to a temporary file, synced, then linked to its name) and records
    /// it; returns the job as kept. Raises JobError, leaving neither file nor record,
    /// when the folder is full or cannot be written.
    ArchivedJob keep(const ArchiveEntry& entry);

    /// Whether a job of this key is kept already.
    bool holds(const std::string& key);

    /// The newest jobs first that match.
    std::vector<ArchivedJob> search(const ArchiveQuery& query);

    std::optional<ArchivedJob> find(int64_t id);

    /// Forgets and deletes jobs received before `before` and, newest kept, the oldest
    /// beyond `maxBytes` of PDFs (0: no limit); returns how many went.
    int prune(int64_t before, uint64_t maxBytes);

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    sqlite3* m_db = nullptr;
    std::mutex m_lock;
};

/// The file name a job's PDF gets: "2026-12-14_153000-bills-job42-Invoice_7.pdf", the
/// title cut to 60 characters with anything but letters, digits, '-' and '.' made '_'.
std::string archiveFileName(int64_t received, const std::string& printer, int job, const std::string& title);

}  // namespace vm::printserver
