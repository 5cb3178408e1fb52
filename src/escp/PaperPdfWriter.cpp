/*
 * Holds one process-wide PDF page writer, installed by the front end through setPaperPdfWriter;
 * savePaperPdf hands every call to it, so one must be installed first.
 */
#include "escp/PaperPdfWriter.h"

#include "automation/AutomationError.h"

namespace vm::escp {

namespace {

PaperPdfWriter& installed()
{
    static PaperPdfWriter writer;
    return writer;
}

}  // namespace

void setPaperPdfWriter(PaperPdfWriter writer)
{
    installed() = std::move(writer);
}

int savePaperPdf(
    const std::filesystem::path& input, const std::filesystem::path& pdf, const InterpreterOptions& printer)
{
    // An empty std::function means nothing was installed; calling it would throw
    // bad_function_call.
    if (!installed())
        throw automation::AutomationError(automation::err::AutomationFailure, u"No painter for PDF pages is installed");
    return installed()(input, pdf, printer);
}

}  // namespace vm::escp
