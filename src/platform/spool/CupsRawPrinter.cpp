#include "platform/spool/CupsRawPrinter.h"

#include <cups/cups.h>

#include "automation/Text.h"
#include "platform/spool/CupsCatalogue.h"
#include "platform/spool/CupsConnection.h"

namespace vm::platform::spool {

CupsRawPrinter::~CupsRawPrinter()
{
    close();
}

SpoolStatus CupsRawPrinter::openPrinter(std::u16string_view printerName)
{
    const auto printer = findPrinter(CupsCatalogue(), printerName);
    if (!printer)
        return SpoolStatus::failed("no printer named " + automation::toUtf8(printerName));
    m_queue = automation::toUtf8(printer->deviceName);
    return SpoolStatus::done();
}

SpoolStatus CupsRawPrinter::beginJob(std::u16string_view documentName)
{
    m_jobId = 0;
    m_http = connectToScheduler();
    if (!m_http)
        return cupsError("connect");
    const std::string title = automation::toUtf8(documentName);
    m_jobId = cupsCreateJob(m_http, m_queue.c_str(), title.c_str(), 0, nullptr);
    if (m_jobId <= 0)
        return cupsError("cupsCreateJob");
    if (cupsStartDocument(m_http, m_queue.c_str(), m_jobId, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return cupsError("cupsStartDocument");
    return SpoolStatus::done();
}

SpoolStatus CupsRawPrinter::writeJob(std::string_view bytes)
{
    if (cupsWriteRequestData(m_http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return cupsError("cupsWriteRequestData");
    return SpoolStatus::done();
}

SpoolStatus CupsRawPrinter::finishJob()
{
    if (cupsFinishDocument(m_http, m_queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return cupsError("cupsFinishDocument");
    disconnect();
    return SpoolStatus::done();
}

void CupsRawPrinter::cancelJob()
{
    // The job's connection may be in the middle of a request: drop it, then cancel on the
    // thread's default connection so the half-sent document is never printed.
    disconnect();
    if (m_jobId > 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_jobId, 0);
}

void CupsRawPrinter::closePrinter()
{
    disconnect();
    m_queue.clear();
}

void CupsRawPrinter::disconnect()
{
    if (m_http) {
        httpClose(m_http);
        m_http = nullptr;
    }
}

}  // namespace vm::platform::spool
