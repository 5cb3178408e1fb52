/*
 * Turns a spooled job file into the PDF, text and page count that the archive keeps. A file
 * sniffed as PDF is read as it is. Printer data is streamed through the paper engine into the PDF,
 * then run through the form loop a second time to collect each page's text. Any failure leaves as
 * a JobError whose message is written for the job's state.
 */
#include "printserver/JobRendering.h"

#include <algorithm>
#include <map>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "escp/DataKind.h"
#include "escp/FormLoop.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Files.h"

namespace vm::printserver {

namespace {

// Appends the file name only when the description does not already contain it, so the name is
// never shown twice.
std::string message(const automation::AutomationError& error)
{
    std::string text = automation::toUtf8(error.description());
    if (!error.fileName().empty() && error.description().find(error.fileName()) == std::u16string::npos)
        text += ": " + automation::toUtf8(error.fileName());
    return text;
}

}  // namespace

std::string pageText(const escp::Page& page)
{
    // Runs of one line share their top; a line printed in pieces (tabs, bold words) is
    // put together left to right.
    std::map<int32_t, std::vector<const escp::TextRun*>> lines;
    // The std::map orders lines top to bottom by y; the stored pointers point into the const page
    // and are used only within this call.
    for (const auto& run : page.runs)
        lines[run.y].push_back(&run);
    std::string text;
    for (auto& [y, runs] : lines) {
        std::sort(runs.begin(), runs.end(), [](const auto* a, const auto* b) { return a->x < b->x; });
        std::u16string line;
        for (const auto* run : runs) {
            // Pieces of one line are joined with a single space, so runs "A" at x=0 and "B" at
            // x=100 give "A B".
            if (!line.empty())
                line += u' ';
            line += run->text;
        }
        text += automation::toUtf8(line);
        text += '\n';
    }
    return text;
}

RenderedJob renderJob(const std::filesystem::path& file, const RenderSettings& settings)
{
    RenderedJob job;
    try {
        const escp::Sniffed sniffed = escp::sniffFile(file);
        // A PDF leaves pages at 0 and text empty.
        if (sniffed.kind == escp::DataKind::Pdf) {
            job.pdf = platform::fs::readBytes(file);
            return job;
        }
        if (sniffed.kind == escp::DataKind::Other)
            throw JobError("The job is not printer data but " + sniffed.what + ", and was not printed");
        // The file is interpreted twice with the same settings: this pass writes the PDF and
        // returns its page count, and printForms below collects the text.
        job.pages = escp::streamPaperPdf(
            { file }, [&](std::string_view bytes) { job.pdf.append(bytes); }, settings.printer, settings.paper);
        escp::printForms({ file }, settings.printer, settings.paper, [&](const escp::Page& page, std::u16string_view) {
            // Pages are separated by form feeds, with none before the first page.
            if (!job.text.empty())
                job.text += '\f';
            job.text += pageText(page);
        });
    } catch (const automation::AutomationError& error) {
        throw JobError(message(error));
    } catch (const JobError&) {
        throw;
    } catch (const std::exception& error) {
        throw JobError(std::string("The job could not be rendered: ") + error.what());
    }
    return job;
}

}  // namespace vm::printserver
