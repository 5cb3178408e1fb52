#include "capture/CaptureFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Files.h"

namespace vm::capture {

namespace stdfs = std::filesystem;

namespace {

constexpr std::array TemporaryEndings { ".tmp", ".part", ".partial", ".crdownload", ".swp" };

// The longest job name: every name made of it must fit in NAME_MAX, and the longest is
// its PDF's temporary file when it has no extension (JOB.pdf.vm003-XXXXXX).
constexpr size_t MaxJobBytes = NAME_MAX - std::string_view(".pdf.vm003-XXXXXX").size();
// How much of an extension a cut name keeps at most.
constexpr size_t MaxExtensionBytes = 32;

bool present(const stdfs::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0;
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// `text` cut to at most `bytes`, not inside a UTF-8 character.
std::string cutUtf8(std::string text, size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    text.resize(bytes);
    return text;
}

// The k-th name for a file that arrived as `name`: name, name-2.ext, name-3.ext ...
std::string numbered(const std::string& name, int k)
{
    if (k == 1)
        return name;
    const stdfs::path path(name);
    return path.stem().string() + "-" + std::to_string(k) + path.extension().string();
}

// The k-th job name for a file that arrived as `name`: numbered(name, k), its stem cut
// where the whole would be longer than MaxJobBytes (and a long extension too, so that a
// stem is left to tell the names and their PDFs apart).
std::string jobName(const std::string& name, int k)
{
    const std::string whole = numbered(name, k);
    if (whole.size() <= MaxJobBytes)
        return whole;
    const stdfs::path path(name);
    const std::string suffix = k == 1 ? "" : "-" + std::to_string(k);
    const std::string extension = cutUtf8(path.extension().string(), MaxExtensionBytes);
    return cutUtf8(path.stem().string(), MaxJobBytes - suffix.size() - extension.size()) + suffix + extension;
}

// Moves `from` into `folder` as `name`, or as the first numbered name free there when
// someone put a file of that name in the way; returns the name used.
std::string moveInto(const stdfs::path& from, const stdfs::path& folder, const std::string& name)
{
    for (int k = 1;; ++k) {
        const std::string candidate = numbered(name, k);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, (folder / candidate).c_str(), RENAME_NOREPLACE) == 0)
            return candidate;
        if (errno != EEXIST)
            throw CaptureError("cannot move " + from.string() + " to " + folder.string() + ": " + std::strerror(errno));
    }
}

std::string readText(const stdfs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string result = text.str();
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

std::vector<std::string> namesIn(const stdfs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A PDF's temporary files (AtomicFile's names) beside it.
void removeStaging(const stdfs::path& output)
{
    const std::string prefix = output.filename().string() + ".vm003-";
    for (const auto& name : namesIn(output.parent_path())) {
        if (name.rfind(prefix, 0) == 0)
            ::unlink((output.parent_path() / name).c_str());
    }
}

// What a file of type `mode` is, said of one that is not a regular file.
std::string kindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFLNK: return "a symbolic link";
    case S_IFIFO: return "a named pipe";
    case S_IFCHR:
    case S_IFBLK: return "a device";
    case S_IFSOCK: return "a socket";
    case S_IFDIR: return "a folder";
    default: return "a special file";
    }
}

// Opens a claimed file for reading when it is a regular file, never through a link:
// whoever may drop files here could otherwise drop a link and get a PDF of a file they
// may not read (another user's, /etc/shadow). Returns the descriptor, or -1 and what
// the file is instead.
int openRegular(const stdfs::path& file, std::string& why)
{
    struct stat info { };
    // Looked at before the open, so that no device or pipe is ever opened.
    if (::lstat(file.c_str(), &info) != 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "is " + kindOf(info.st_mode) + ", not a regular file";
        return -1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP ? "is a symbolic link, not a regular file"
                             : std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    // What was opened decides: the name may lead elsewhere since the look.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "is " + kindOf(info.st_mode) + ", not a regular file";
        return -1;
    }
    return fd;
}

void syncFolder(const stdfs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

CaptureFolder::CaptureFolder(stdfs::path folder)
    : m_folder(std::move(folder))
{
    struct stat info { };
    if (::stat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw CaptureError(m_folder.string() + " is not a folder");
    try {
        for (const char* part : { "done", "failed", ".work/claimed", ".work/tickets", ".work/reasons" })
            platform::fs::ensureFolder(m_folder / part);
    } catch (const std::exception&) {
        throw CaptureError("cannot make the folders done/, failed/ and .work/ in " + m_folder.string());
    }
    const stdfs::path lock = m_folder / ".work" / "lock";
    m_lock = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lock < 0)
        throw CaptureError("cannot open " + lock.string() + ": " + std::strerror(errno));
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lock);
        throw CaptureError("another process watches " + m_folder.string());
    }
}

CaptureFolder::~CaptureFolder()
{
    ::close(m_lock);
    if (m_outputs >= 0)
        ::close(m_outputs);
}

bool CaptureFolder::isJobName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.back() == '~' || name == "done" || name == "failed")
        return false;
    const std::string folded = lower(name);
    return std::none_of(TemporaryEndings.begin(), TemporaryEndings.end(), [&](std::string_view ending) {
        return folded.size() > ending.size()
            && folded.compare(folded.size() - ending.size(), ending.size(), ending) == 0;
    });
}

stdfs::path CaptureFolder::work(std::string_view part, const std::string& job) const
{
    return m_folder / ".work" / part / job;
}

bool CaptureFolder::nameFree(const std::string& job, const JobHandler& handler) const
{
    for (const auto& taken : { work("claimed", job), work("tickets", job), work("reasons", job),
             m_folder / "done" / job, m_folder / "failed" / job, m_folder / "failed" / (job + ".reason") }) {
        if (present(taken))
            return false;
    }
    const auto output = handler.output(job);
    if (!output)
        return true;
    if (present(*output))
        return false;
    // A claimed job whose PDF is not written yet holds its name too (bill.prn, bill.txt).
    const auto claimed = namesIn(m_folder / ".work" / "claimed");
    return std::none_of(
        claimed.begin(), claimed.end(), [&](const std::string& other) { return handler.output(other) == output; });
}

std::optional<std::string> CaptureFolder::claim(
    const stdfs::path& from, const std::string& name, const JobHandler& handler)
{
    for (int k = 1;; ++k) {
        const std::string job = jobName(name, k);
        if (!nameFree(job, handler))
            continue;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, work("claimed", job).c_str(), RENAME_NOREPLACE) == 0)
            return job;
        if (errno == ENOENT)
            return std::nullopt;
        if (errno != EEXIST)
            throw CaptureError("cannot take " + from.string() + ": " + std::strerror(errno));
    }
}

void CaptureFolder::take(const std::string& name, JobHandler& handler, std::ostream& log)
{
    struct stat info { };
    if (!isJobName(name) || ::lstat((m_folder / name).c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return;
    std::optional<std::string> job;
    try {
        job = claim(m_folder / name, name, handler);
    } catch (const std::exception& error) {
        log << name << ": left where it is: " << error.what() << std::endl;
        return;
    }
    if (job)
        handle(name, *job, handler, log, "");
}

void CaptureFolder::handle(
    const std::string& arrived, const std::string& job, JobHandler& handler, std::ostream& log, std::string_view note)
{
    const stdfs::path file = work("claimed", job);
    const auto keep = [&](const std::string& reference) {
        try {
            platform::fs::writeBytesAtomically(work("tickets", job), reference + "\n");
        } catch (const std::exception&) {
            return false;
        }
        syncFolder(m_folder / ".work" / "tickets");
        return true;
    };
    const std::string shownFile = (m_folder / arrived).string();
    JobOutcome outcome;
    std::string why;
    if (const int fd = openRegular(file, why); fd < 0) {
        outcome = { false, "Error: " + shownFile + " " + why };
    } else {
        // The handler reads the file just opened, wherever its name leads meanwhile.
        const std::string opened = "/proc/self/fd/" + std::to_string(fd);
        try {
            outcome = handler.handle(opened, job, keep);
        } catch (const std::exception& error) {
            outcome = { false, error.what() };
        }
        ::close(fd);
        replaceAll(outcome.said, opened, shownFile);
    }
    // Messages name the file where its owner put it, not where it waits meanwhile.
    replaceAll(outcome.said, file.string(), shownFile);
    const std::string shown = (arrived == job ? arrived : arrived + " (as " + job + ")") + std::string(note);
    // A job that cannot be filed (the disk is full) stays claimed, and the next start
    // finishes it; the other files go on meanwhile.
    try {
        if (outcome.done) {
            finishDone(job);
            log << shown << ": " << outcome.said << "; moved to done/" << std::endl;
        } else {
            const std::string name = finishFailed(job, outcome.said);
            log << shown << ": failed: " << outcome.said << "; moved to failed/ with " << name << ".reason"
                << std::endl;
        }
    } catch (const std::exception& error) {
        log << shown << ": " << (outcome.done ? "" : "failed: ") << outcome.said
            << "; left in .work/claimed until the next start: " << error.what() << std::endl;
    }
}

void CaptureFolder::finishDone(const std::string& job)
{
    moveInto(work("claimed", job), m_folder / "done", job);
    ::unlink(work("tickets", job).c_str());
}

std::string CaptureFolder::finishFailed(const std::string& job, const std::string& reason)
{
    if (!present(work("reasons", job))) {
        try {
            platform::fs::writeBytesAtomically(work("reasons", job), reason + "\n");
        } catch (const std::exception& error) {
            throw CaptureError("cannot write why " + job + " failed: " + error.what());
        }
    }
    // The file and its reason go under one name, free for both.
    const stdfs::path failed = m_folder / "failed";
    int k = 1;
    while (present(failed / numbered(job, k)) || present(failed / (numbered(job, k) + ".reason")))
        ++k;
    const std::string name = moveInto(work("claimed", job), failed, numbered(job, k));
    moveInto(work("reasons", job), failed, name + ".reason");
    ::unlink(work("tickets", job).c_str());
    return name;
}

// See "Watchers that write PDFs into one folder" in the header. The lock is on the folder
// itself, so that nothing is added to it; the exclusive one is tried first because a
// shared one cannot become exclusive without being let go meanwhile.
void CaptureFolder::shareOutputs(const JobHandler& handler)
{
    const auto pdf = handler.output("job");
    if (!pdf || m_outputs >= 0)
        return;
    m_outputs = ::open(pdf->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_outputs < 0)
        return;
    if (::flock(m_outputs, LOCK_EX | LOCK_NB) == 0) {
        for (const auto& job : namesIn(m_folder / ".work" / "claimed"))
            removeStaging(*handler.output(job));
    }
    ::flock(m_outputs, LOCK_SH);
}

void CaptureFolder::recover(JobHandler& handler, std::ostream& log)
{
    shareOutputs(handler);
    // One job that cannot be finished must not keep the others from it.
    for (const auto& job : namesIn(m_folder / ".work" / "claimed")) {
        try {
            recoverJob(job, handler, log);
        } catch (const std::exception& error) {
            log << job << ": left in .work/claimed until the next start: " << error.what() << std::endl;
        }
    }
    // What is left of jobs that moved on before the restart; a job still claimed keeps
    // its ticket and reason for the next start.
    for (const auto& job : namesIn(m_folder / ".work" / "tickets")) {
        if (!present(work("claimed", job)))
            ::unlink(work("tickets", job).c_str());
    }
    for (const auto& job : namesIn(m_folder / ".work" / "reasons")) {
        if (present(work("claimed", job)))
            continue;
        if (!present(m_folder / "failed" / job) || present(m_folder / "failed" / (job + ".reason"))) {
            ::unlink(work("reasons", job).c_str());
            continue;
        }
        try {
            moveInto(work("reasons", job), m_folder / "failed", job + ".reason");
        } catch (const CaptureError& error) {
            log << job << ": its reason stays in .work/reasons until the next start: " << error.what() << std::endl;
        }
    }
}

void CaptureFolder::recoverJob(const std::string& job, JobHandler& handler, std::ostream& log)
{
    if (present(work("reasons", job))) {
        const std::string reason = readText(work("reasons", job));
        const std::string name = finishFailed(job, reason);
        log << job << ": failed before the restart: " << reason << "; moved to failed/ with " << name << ".reason"
            << std::endl;
    } else if (present(work("tickets", job))) {
        const std::string reference = readText(work("tickets", job));
        std::string why;
        switch (handler.fate(reference, why)) {
        case platform::spool::JobFate::Received:
            finishDone(job);
            log << job << ": handed to the printer before the restart; moved to done/" << std::endl;
            break;
        case platform::spool::JobFate::NotReceived:
            ::unlink(work("tickets", job).c_str());
            handle(job, job, handler, log, " (its job never reached the printer before the restart)");
            break;
        case platform::spool::JobFate::Unknown: {
            const std::string reason = "it may have been printed: the watcher stopped while handing it to the "
                                       "printer, and "
                + why + "; to print it again, put it back into " + m_folder.string();
            const std::string name = finishFailed(job, reason);
            log << job << ": failed: " << reason << "; moved to failed/ with " << name << ".reason" << std::endl;
            break;
        }
        }
    } else {
        // A name too long for the files made of it (an older watcher claimed it so) is
        // claimed anew under a shorter one.
        const auto renamed
            = job.size() > MaxJobBytes ? claim(work("claimed", job), job, handler) : std::optional<std::string>(job);
        if (renamed)
            handle(job, *renamed, handler, log, " (unfinished before the restart)");
    }
}

}  // namespace vm::capture
