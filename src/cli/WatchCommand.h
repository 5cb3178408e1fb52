#pragma once

#include <iosfwd>
#include <string>

#include "cli/PaperCommand.h"

namespace vm::cli {

struct WatchOptions {
    std::string folder;  // the capture folder
    std::string pdfFolder;  // --pdf: where the PDFs go
    std::string printer;  // --print: the queue
    bool raw = false;  // --raw: the printer data as it is, instead of the printed page
    bool render = false;  // --render: the printed page, as without --raw
    // The printer engine and the paper of PDFs and rendered jobs, kept inside what the
    // printer can print. A file dropped in by anyone must not fill the disk: 100,000
    // forms is beyond any real report.
    PaperCommandOptions paper { .fit = "printable", .maxPages = 100'000 };
};

/// Adds `watch` and its options to `app`; returns the command.
CLI::App* addWatchCommand(CLI::App& app, WatchOptions& options);

/// `vm003 watch FOLDER --pdf OUTDIR | --print QUEUE [--render|--raw]`: a capture folder
/// (see CaptureFolder.h). Each file that arrives in FOLDER, and each that is there at
/// the start, once written completely, becomes OUTDIR/NAME.pdf as `vm003 pdf` makes it,
/// or one job on QUEUE as `vm003 print --render` (or, with --raw, `vm003 print`) sends
/// it; then it moves to FOLDER/done/, or to FOLDER/failed/ with NAME.reason. One line on
/// `err` for each file. Runs until SIGINT or SIGTERM, which let the file at hand finish,
/// and then returns 0; 1 when the folder cannot be watched or the printer is not there;
/// 2 for options that do not fit.
int runWatch(const WatchOptions& options, std::ostream& err);

}  // namespace vm::cli
