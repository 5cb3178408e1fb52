#include "cli/WatchCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "capture/WatchLoop.h"

namespace vm::cli {

CLI::App* addWatchCommand(CLI::App& app, WatchOptions& options)
{
    auto* watch = app.add_subcommand("watch",
        "Watch a capture folder: each file written into FOLDER (and each there at the start), once its writer "
        "closed it, becomes OUTDIR/NAME.pdf as vm003 pdf makes it, or one job on QUEUE, once only, even across a "
        "crash and restart; then it moves to FOLDER/done/, or to FOLDER/failed/ with NAME.reason saying why. Hidden "
        "and temporary files (.name, name~, *.tmp, *.part) are left alone. One line on standard error for each "
        "file. Runs until SIGINT or SIGTERM, which let the file at hand finish, and then exits 0; 1 when the "
        "folder cannot be watched or the printer is not there");
    watch->add_option("folder", options.folder, "The capture folder (it must exist)")->required();
    auto* toPdf
        = watch->add_option("--pdf", options.pdfFolder, "Write each file's PDF into OUTDIR (made when missing)");
    auto* toPrinter = watch->add_option("--print", options.printer, "Print each file on the queue QUEUE");
    toPdf->type_name("OUTDIR")->excludes(toPrinter);
    toPrinter->type_name("QUEUE");
    auto* render = watch->add_flag("--render", options.render,
        "With --print: the printed page as one PDF job, as vm003 print --render sends it (the default)");
    auto* raw
        = watch->add_flag("--raw", options.raw, "With --print: the printer data as it is, as vm003 print sends it");
    render->excludes(raw)->needs(toPrinter);
    raw->needs(toPrinter);
    addPaperOptions(watch, options.paper, Overlay::Taken);
    return watch;
}

int runWatch(const WatchOptions& options, std::ostream& err)
{
    capture::WatchRequest request;
    if (const int bad = paperSettings(options.paper, request.printer, request.paper, err))
        return bad;
    if (options.pdfFolder.empty() == options.printer.empty()) {
        err << "Error: give --pdf OUTDIR or --print QUEUE\n";
        return 2;
    }
    request.folder = options.folder;
    request.pdfFolder = options.pdfFolder;
    request.queue = options.printer;
    request.raw = options.raw;
    request.pages = options.paper.pages;
    return capture::watchFolder(request, err);
}

}  // namespace vm::cli
