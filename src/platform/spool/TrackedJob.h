#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/spool/Backend.h"
#include "platform/spool/SpoolStatus.h"

// Jobs whose submitter can stop at any moment (killed, power lost) and must learn, when it
// starts again, whether the spooler took the job: so that it neither prints a job twice
// nor drops one.
namespace vm::platform::spool {

/// What a finished document is: the printer's own data, or a PDF for CUPS and the
/// printer's driver to print.
enum class DocumentKind { Raw, Pdf };

/// Hears a job's reference before any of its document is handed over; returns false
/// when the reference could not be kept (then nothing is sent).
using KeepJobReference = std::function<bool(const std::string& reference)>;

/// Sends `document` as one job to `target` (a CUPS queue, or a spool-directory printer's
/// folder, where it becomes job-NNNN.raw or job-NNNN.pdf), with its `copies` and, when
/// `twoSided`, printed on both sides (the CUPS options "copies" and "sides"; the same
/// in the job's .json). When `keep` is given it gets
/// the job's reference first: one line of text naming the spooler and the job, which
/// jobFate() understands in any later process. For CUPS the job is created, its
/// reference kept, and only then is the document sent; for a spool directory the
/// reference is a fresh ticket written into the job's .json. A failure on the way cancels
/// a job that was created, so nothing of it prints.
SpoolStatus submitDocument(const DriverTarget& target, std::u16string_view documentName, std::string_view document,
    DocumentKind kind, int copies = 1, bool twoSided = false, const KeepJobReference& keep = {});

/// What the spooler knows of the job a reference names.
enum class JobFate {
    Received,  // it has the whole document: the job prints, or has printed
    NotReceived,  // the document never arrived; a job created for it is cancelled now, so it never prints
    Unknown,  // it cannot tell (the job has left its history, or it cannot be reached)
};

/// The fate of the job `reference` names; `why` says why it is Unknown.
JobFate jobFate(const std::string& reference, std::string& why);

}  // namespace vm::platform::spool
