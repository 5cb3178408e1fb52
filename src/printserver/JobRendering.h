#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "escp/Interpreter.h"
#include "escp/Paper.h"

namespace vm::printserver {

/// A job that cannot be printed, with the message its job state shows.
class JobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How the paper engine prints a job: the printer's settings with the job's attributes
/// (media, orientation, page ranges) laid over them.
struct RenderSettings {
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
};

/// A job as the archive and the destinations take it.
struct RenderedJob {
    std::string pdf;  // the whole PDF
    std::string text;  // the printed text, a line per printed line, pages apart by form feeds
    int pages = 0;  // of the PDF; 0 for a PDF passed on as it came
};

/// Renders the spooled job `file`: printer data (ESC/P or text; what a client sent as
/// application/octet-stream is told by its first bytes) as the paper engine prints it, a
/// PDF passed on as it is. Raises JobError with a message for the job's state when the
/// data is neither (a picture, an archive, binary data) or cannot be read or rendered.
RenderedJob renderJob(const std::filesystem::path& file, const RenderSettings& settings);

/// The text of a form, a line per line of text as printed, left to right.
std::string pageText(const escp::Page& page);

}  // namespace vm::printserver
