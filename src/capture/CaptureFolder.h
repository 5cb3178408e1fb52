#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spool/TrackedJob.h"

// A capture folder: files a program prints into it are each converted or printed once,
// then moved to done/ (or failed/ with a reason), across crashes and restarts.
//
// How a file goes through, each step one rename or one file written whole (a temporary
// file renamed into place), so a process killed at any instant leaves a state the next
// start reads:
//
//   FOLDER/NAME               arrived
//   .work/claimed/JOB         claimed: taken out of FOLDER by a rename, under a job name no
//                             earlier job took (NAME, else NAME-2, NAME-3 ...), so nothing
//                             that arrives later under the same name replaces it; a long
//                             NAME is cut (keeping its extension) so that every file
//                             named after the job fits in NAME_MAX
//   .work/tickets/JOB         printing: the spooler's reference of its job, written after
//                             the job is created and before its document is sent
//   .work/reasons/JOB         failing: why, written before the file moves
//   done/JOB                  handled
//   failed/JOB, failed/JOB.reason
//
// A restart finds every claim an earlier run left in .work/claimed and finishes it:
// - with a reason: it failed; it moves to failed/ with its reason, not handled again;
// - with a ticket: the spooler is asked about that job. It has the document: the job was
//   handed over (it prints or printed), so the file moves to done/ without a second job.
//   It never got it: the job the ticket names is cancelled (so it never prints) and the
//   file is handled again. The spooler cannot tell (job history purged, server away):
//   the file moves to failed/ saying so, for a person to decide; it is never sent twice;
// - with neither: nothing of it left the watcher except, for a PDF, perhaps the PDF
//   itself, whose name the job name fixes: it is handled again and the PDF replaced.
// A job created in CUPS just before a kill, before its ticket was written, has no
// document and never prints; the scheduler drops it after its MultipleOperationTimeout.
// Leftovers that no longer matter (a ticket or reason whose file has moved on, a
// PDF's temporary file) are finished or removed.
//
// Only regular files are handled: a symbolic link, a pipe or a device moves to failed/
// unread, and the handler reads the very file that was checked.
//
// Watchers that write PDFs into one folder each hold a shared flock on that folder from
// their start. The temporary files of PDFs a killed run left half-written
// (NAME.pdf.vm003-XXXXXX, of jobs still claimed) are removed at the start only by a
// watcher that first gets that lock exclusively, that is, when no other watcher writes
// there: the temporary file of another's PDF on the way looks alike. With another
// watcher there they stay, to be removed by hand; they are never taken for PDFs.
//
// .work/lock is held (flock) by the one process that watches the folder; the kernel lets
// go of it when the process dies, however it dies.
namespace vm::capture {

/// Thrown when a capture folder cannot be used; the text says why and names the folder.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How one file went.
struct JobOutcome {
    bool done = false;
    std::string said;  // done: what was made ("wrote OUT.pdf (1 page)"); else why it failed
};

/// Converts or prints claimed files.
class JobHandler {
public:
    virtual ~JobHandler() = default;
    /// Handles the claimed file `file` under the job name `job`: a regular file, opened
    /// and named by its descriptor (/proc/self/fd/N). A handler that submits a job first
    /// passes its reference to `keep` (see platform::spool::submitDocument).
    virtual JobOutcome handle(
        const std::filesystem::path& file, const std::string& job, const platform::spool::KeepJobReference& keep)
        = 0;
    /// What the spooler knows of a job whose reference an earlier run kept.
    virtual platform::spool::JobFate fate(const std::string& reference, std::string& why) = 0;
    /// The PDF a job's file becomes, if the handler writes one (its name must not be
    /// taken by an earlier job); nullopt when it prints.
    virtual std::optional<std::filesystem::path> output(const std::string& job) const = 0;
};

class CaptureFolder {
public:
    /// Takes `folder` (which must exist) for watching: makes done/, failed/ and .work/
    /// when missing and locks it. Throws CaptureError when it is not a folder, cannot be
    /// written, or another process watches it.
    explicit CaptureFolder(std::filesystem::path folder);
    ~CaptureFolder();
    CaptureFolder(const CaptureFolder&) = delete;
    CaptureFolder& operator=(const CaptureFolder&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    /// Whether a name in the folder is a file to handle: not hidden (".name"), not a
    /// temporary file (name~, *.tmp, *.part, *.partial, *.crdownload, *.swp), not
    /// done or failed.
    static bool isJobName(std::string_view name);

    /// Takes the handler's output folder for this watcher (see above), then finishes what
    /// an earlier run left claimed, one line each on `log`. A job that cannot be finished
    /// (a full disk) stays claimed, with a line saying why.
    void recover(JobHandler& handler, std::ostream& log);

    /// Claims the arrived file `name` and handles it, with one line on `log`. Nothing
    /// happens when it is no longer there (removed, or claimed by someone else). Never
    /// throws: a file that cannot be claimed is left where it is, a job that cannot be
    /// filed stays claimed for the next start, each with a line saying why.
    void take(const std::string& name, JobHandler& handler, std::ostream& log);

private:
    std::optional<std::string> claim(
        const std::filesystem::path& from, const std::string& name, const JobHandler& handler);
    void recoverJob(const std::string& job, JobHandler& handler, std::ostream& log);
    void shareOutputs(const JobHandler& handler);
    bool nameFree(const std::string& job, const JobHandler& handler) const;
    void handle(const std::string& arrived, const std::string& job, JobHandler& handler, std::ostream& log,
        std::string_view note);
    void finishDone(const std::string& job);
    std::string finishFailed(const std::string& job, const std::string& reason);
    std::filesystem::path work(std::string_view part, const std::string& job) const;

    std::filesystem::path m_folder;
    int m_lock = -1;
    int m_outputs = -1;  // the output folder, its shared flock held
};

}  // namespace vm::capture
