/*
 * Keeps each job as a PDF file in the archive folder and as a row in archive.sqlite. The job's
 * title and text go into the FTS5 table job_text under the same rowid as the jobs row. keep writes
 * the PDF to a temporary file, syncs it, hard-links it under a free name, then inserts both rows
 * in one transaction, and removes the file if recording fails. search and find read rows back, and
 * prune removes rows and files by age and by total size. Every public method holds m_lock, so
 * calls on the one connection run one at a time, and the WAL journal lets other processes read
 * meanwhile.
 */
#include "printserver/JobArchive.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "printserver/JobRendering.h"

namespace vm::printserver {

namespace {

// At most 60 title bytes go into a file name.
constexpr size_t MaxTitleInName = 60;
// How long a statement waits for another connection's lock before failing with SQLITE_BUSY.
constexpr int BusyMilliseconds = 10000;

// Runs at every open, and IF NOT EXISTS makes rerunning it harmless. A UNIQUE column admits many
// NULLs in SQLite, so jobs without a key never clash. The received index serves the date filters
// and the newest-first order.
const char* const Schema = R"(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = FULL;
CREATE TABLE IF NOT EXISTS jobs (
    id INTEGER PRIMARY KEY,
    printer TEXT NOT NULL,
    job INTEGER NOT NULL,
    title TEXT NOT NULL,
    user TEXT NOT NULL,
    received INTEGER NOT NULL,
    file TEXT NOT NULL,
    pages INTEGER NOT NULL,
    bytes INTEGER NOT NULL,
    key TEXT UNIQUE
);
CREATE INDEX IF NOT EXISTS jobs_received ON jobs (received);
CREATE VIRTUAL TABLE IF NOT EXISTS job_text USING fts5 (title, text);
)";

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw JobError(std::string("The job archive cannot be read: ") + sqlite3_errmsg(db));
    }
    // Finalizes on every exit from scope, including when keep's fail lambda throws.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_statement; }
    void bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the step.
        sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, int64_t value) { sqlite3_bind_int64(m_statement, index, value); }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// A NULL column reads as an empty string.
std::string column(sqlite3_stmt* statement, int index)
{
    const auto* text = sqlite3_column_text(statement, index);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The column order must match RowColumns: id, printer, job, title, user, received, file, pages.
// The stored file name is joined to the folder.
ArchivedJob rowOf(sqlite3_stmt* row, const std::filesystem::path& folder)
{
    ArchivedJob job;
    job.id = sqlite3_column_int64(row, 0);
    job.printer = column(row, 1);
    job.job = sqlite3_column_int(row, 2);
    job.title = column(row, 3);
    job.user = column(row, 4);
    job.received = sqlite3_column_int64(row, 5);
    job.pdf = folder / column(row, 6);
    job.pages = sqlite3_column_int(row, 7);
    return job;
}

constexpr const char* RowColumns = "j.id, j.printer, j.job, j.title, j.user, j.received, j.file, j.pages";

// Each word a quoted FTS5 string, so that what a person types (an invoice number, a
// GSTIN, "Rs.500") is looked for as text, never read as the query language.
std::string matchExpression(const std::string& text)
{
    std::string expression;
    std::string word;
    const auto flush = [&] {
        if (word.empty())
            return;
        if (!expression.empty())
            expression += ' ';
        expression += '"';
        for (const char c : word)
            expression += c == '"' ? std::string("\"\"") : std::string(1, c);
        expression += '"';
        word.clear();
    };
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            flush();
        else
            word += c;
    }
    flush();
    return expression;
}

// Writes until every byte is out and retries when a signal interrupts the write. Other failures
// throw errno as an int, which keep catches.
void writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            throw errno;
        done += static_cast<size_t>(wrote);
    }
}

// Syncs the directory so that the new link survives a crash. If the folder cannot be opened, this
// is silently skipped.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// The date is in local time. The title "Invoice #7" becomes "Invoice__7", because the space and
// '#' each turn into '_'. The cut counts bytes, so a multi-byte character becomes several '_'.
std::string archiveFileName(int64_t received, const std::string& printer, int job, const std::string& title)
{
    const time_t when = static_cast<time_t>(received);
    struct tm local { };
    ::localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H%M%S", &local);
    std::string name = std::string(date) + "-" + printer + "-job" + std::to_string(job);
    if (!title.empty()) {
        name += '-';
        for (size_t i = 0; i < title.size() && i < MaxTitleInName; ++i) {
            const auto c = static_cast<unsigned char>(title[i]);
            name += std::isalnum(c) || c == '-' || c == '.' ? static_cast<char>(c) : '_';
        }
    }
    return name + ".pdf";
}

JobArchive::JobArchive(const std::filesystem::path& folder)
    : m_folder(folder)
{
    std::error_code failed;
    // A failure is not raised here; opening the database below then fails and reports it.
    std::filesystem::create_directories(folder, failed);
    const std::string database = (folder / "archive.sqlite").string();
    // FULLMUTEX makes the connection serialize its own calls.
    if (sqlite3_open_v2(
            database.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // m_db is null only when SQLite could not allocate it, and sqlite3_close accepts null.
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw JobError("The job archive " + database + " cannot be opened: " + why);
    }
    sqlite3_busy_timeout(m_db, BusyMilliseconds);
    char* error = nullptr;
    if (sqlite3_exec(m_db, Schema, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(m_db);
        throw JobError("The job archive " + database + " cannot be set up: " + why);
    }
}

JobArchive::~JobArchive()
{
    sqlite3_close(m_db);
}

// keep stores an empty key as NULL, and NULL never equals a bound key, so keyless jobs are never
// found here.
bool JobArchive::holds(const std::string& key)
{
    std::lock_guard hold(m_lock);
    Statement find(m_db, "SELECT 1 FROM jobs WHERE key = ?");
    find.bind(1, key);
    return sqlite3_step(find.get()) == SQLITE_ROW;
}

ArchivedJob JobArchive::keep(const ArchiveEntry& entry)
{
    std::lock_guard hold(m_lock);
    const std::string where = m_folder.string();
    // mkstemp fills in the XXXXXX inside this buffer, so `temporary` then holds the real name. The
    // leading dot keeps it apart from the archive's own names.
    std::string temporary = (m_folder / ".incoming-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw JobError("The archive folder " + where + " cannot be written: " + std::strerror(errno));
    try {
        writeAll(fd, entry.pdf);
        if (::fsync(fd) != 0)
            throw errno;
    } catch (int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw JobError("The job's PDF cannot be written to the archive folder " + where + ": " + std::strerror(error));
    }
    ::close(fd);

    // link() never replaces a file: a name taken gets a number.
    const std::string base = archiveFileName(entry.received, entry.printer, entry.job, entry.title);
    // The name goes "…-Invoice_7.pdf", then "…-Invoice_7-2.pdf", then -3, up to 1000; substr drops
    // the 4 characters of ".pdf". Any error other than EEXIST stops the loop at once. Unlinking
    // the temporary name afterwards leaves the one named link.
    std::string name = base;
    for (int attempt = 2; ::link(temporary.c_str(), (m_folder / name).c_str()) != 0; ++attempt) {
        if (errno != EEXIST || attempt > 1000) {
            const int error = errno;
            ::unlink(temporary.c_str());
            throw JobError(
                "The job's PDF cannot be named in the archive folder " + where + ": " + std::strerror(error));
        }
        name = base.substr(0, base.size() - 4) + "-" + std::to_string(attempt) + ".pdf";
    }
    ::unlink(temporary.c_str());
    syncFolder(m_folder);

    // Rolls back and deletes the linked PDF, so a failure leaves neither a row nor a file, and
    // then throws.
    const auto fail = [&](const std::string& why) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        ::unlink((m_folder / name).c_str());
        throw JobError("The job cannot be recorded in the archive " + where + ": " + why);
    };
    // IMMEDIATE takes the write lock up front and waits under the busy timeout.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(m_db));
    {
        Statement insert(m_db,
            "INSERT INTO jobs (printer, job, title, user, received, file, pages, bytes, key) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, entry.printer);
        insert.bind(2, entry.job);
        insert.bind(3, entry.title);
        insert.bind(4, entry.user);
        insert.bind(5, entry.received);
        insert.bind(6, name);
        insert.bind(7, entry.pages);
        insert.bind(8, static_cast<int64_t>(entry.pdf.size()));
        if (entry.key.empty())
            sqlite3_bind_null(insert.get(), 9);
        else
            insert.bind(9, entry.key);
        // A key that is already kept fails here on the UNIQUE constraint, which removes the new
        // file.
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            fail(sqlite3_errmsg(m_db));
    }
    // The new jobs id, read under m_lock on this connection. It becomes job_text's rowid, which
    // search joins on and prune deletes by.
    const int64_t id = sqlite3_last_insert_rowid(m_db);
    {
        Statement text(m_db, "INSERT INTO job_text (rowid, title, text) VALUES (?, ?, ?)");
        text.bind(1, id);
        text.bind(2, entry.title);
        text.bind(3, entry.text);
        if (sqlite3_step(text.get()) != SQLITE_DONE)
            fail(sqlite3_errmsg(m_db));
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(m_db));

    return { id, entry.printer, entry.job, entry.title, entry.user, entry.received, m_folder / name, entry.pages };
}

std::vector<ArchivedJob> JobArchive::search(const ArchiveQuery& query)
{
    std::lock_guard hold(m_lock);
    const std::string match = matchExpression(query.text);
    std::string sql = std::string("SELECT ") + RowColumns + " FROM jobs j";
    if (!match.empty())
        sql += " JOIN job_text ON job_text.rowid = j.id AND job_text MATCH ?1";
    // ?2 is used twice. An empty printer or a zero date turns its filter off, and `until` is
    // exclusive, so from 86400 and until 172800 cover exactly one day. SQLite treats a negative
    // LIMIT as no limit.
    sql += " WHERE (?2 = '' OR j.printer = ?2) AND (?3 = 0 OR j.received >= ?3) AND (?4 = 0 OR j.received < ?4)"
           " ORDER BY j.received DESC, j.id DESC LIMIT ?5";
    Statement select(m_db, sql);
    if (!match.empty())
        select.bind(1, match);
    select.bind(2, query.printer);
    select.bind(3, query.from);
    select.bind(4, query.until);
    select.bind(5, static_cast<int64_t>(query.limit));
    std::vector<ArchivedJob> jobs;
    int step = 0;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW)
        jobs.push_back(rowOf(select.get(), m_folder));
    if (step != SQLITE_DONE)
        throw JobError(std::string("The job archive cannot be searched: ") + sqlite3_errmsg(m_db));
    return jobs;
}

// Gives nothing when no row has this id.
std::optional<ArchivedJob> JobArchive::find(int64_t id)
{
    std::lock_guard hold(m_lock);
    Statement select(m_db, std::string("SELECT ") + RowColumns + " FROM jobs j WHERE j.id = ?");
    select.bind(1, id);
    if (sqlite3_step(select.get()) != SQLITE_ROW)
        return std::nullopt;
    return rowOf(select.get(), m_folder);
}

int JobArchive::prune(int64_t before, uint64_t maxBytes)
{
    std::lock_guard hold(m_lock);
    std::vector<std::pair<int64_t, std::string>> gone;
    {
        // Walks the jobs newest first and adds up the kept bytes. A job goes if it is older than
        // `before` (when that is non-zero) or if it would push the total past maxBytes. With a 10
        // MB limit and jobs of 4, 5, 3 and 1 MB, the 3 MB job goes (12 > 10) but the 1 MB job
        // stays (10).
        Statement select(m_db, "SELECT id, file, received, bytes FROM jobs ORDER BY received DESC, id DESC");
        uint64_t kept = 0;
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            const int64_t received = sqlite3_column_int64(select.get(), 2);
            const auto bytes = static_cast<uint64_t>(sqlite3_column_int64(select.get(), 3));
            if ((before && received < before) || (maxBytes && kept + bytes > maxBytes))
                gone.emplace_back(sqlite3_column_int64(select.get(), 0), column(select.get(), 1));
            else
                kept += bytes;
        }
    }
    // Each job chosen loses its jobs row, its job_text row and its file. This starts only after
    // the select above has been finalized.
    for (const auto& [id, file] : gone) {
        Statement forget(m_db, "DELETE FROM jobs WHERE id = ?");
        forget.bind(1, id);
        sqlite3_step(forget.get());
        Statement forgetText(m_db, "DELETE FROM job_text WHERE rowid = ?");
        forgetText.bind(1, id);
        sqlite3_step(forgetText.get());
        ::unlink((m_folder / file).c_str());
    }
    return static_cast<int>(gone.size());
}

}  // namespace vm::printserver
