#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace vm::capture {

/// What a watcher does: the folder it watches, and where each file goes.
struct WatchRequest {
    std::filesystem::path folder;  // the capture folder (made when missing)
    std::filesystem::path pdfFolder;  // a PDF of each file here; empty: printed on `queue`
    std::string queue;
    bool raw = false;  // printed as it is, instead of the printed page
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
    std::string pages;  // the page list asked for, as written
};

/// Watches `request.folder` as a capture folder (see CaptureFolder.h): each file that
/// arrives, and each that is there at the start, once written completely, is handled by
/// the request's JobHandler and moves to done/ or failed/. One line on `err` for each
/// file. Runs until SIGINT or SIGTERM, which let the file at hand finish, and then
/// returns 0; 1 when the folder cannot be watched or the printer is not there; 2 when
/// a folder cannot be made or the PDFs would go into the capture folder.
int watchFolder(const WatchRequest& request, std::ostream& err);

}  // namespace vm::capture
