#include "platform/spool/PdfJob.h"

#include <exception>
#include <string>

#include <cups/cups.h>

#include "automation/Text.h"
#include "platform/spool/CupsConnection.h"
#include "platform/spool/SpoolJobFile.h"

namespace vm::platform::spool {

namespace {

constexpr char TwoSided[] = "two-sided-long-edge";  // the IPP "sides" of a book-like page turn

SpoolStatus submitToQueue(
    const std::string& queue, const std::string& title, std::string_view pdf, int copies, bool twoSided)
{
    http_t* http = connectToScheduler();
    if (!http)
        return cupsError("connect");
    SpoolStatus status = SpoolStatus::done();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (copies != 1)
        optionCount = cupsAddOption("copies", std::to_string(copies).c_str(), optionCount, &options);
    if (twoSided)
        optionCount = cupsAddOption("sides", TwoSided, optionCount, &options);
    const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job <= 0)
        status = cupsError("cupsCreateJob");
    else if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        status = cupsError("cupsStartDocument");
    else if (cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE)
        status = cupsError("cupsWriteRequestData");
    else if (cupsFinishDocument(http, queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        status = cupsError("cupsFinishDocument");
    if (!status && job > 0)
        cupsCancelJob2(http, queue.c_str(), job, 0);
    httpClose(http);
    return status;
}

}  // namespace

SpoolStatus submitPdf(
    const DriverTarget& target, std::u16string_view documentName, std::string_view pdf, int copies, bool twoSided)
{
    if (!target.pdfFolder)
        return submitToQueue(automation::toUtf8(target.queue), automation::toUtf8(documentName), pdf, copies, twoSided);
    try {
        SpoolJobFile job(*target.pdfFolder, "pdf");
        job.write(pdf);
        job.publish(documentName, copies, twoSided ? TwoSided : "");
    } catch (const std::exception& error) {
        return SpoolStatus::failed(error.what());
    }
    return SpoolStatus::done();
}

}  // namespace vm::platform::spool
