#include "platform/spool/CupsRawPrinter.h"

#include <cups/cups.h>

#include "automation/Text.h"
#include "platform/spool/CupsCatalogue.h"

namespace vm::platform::spool {

namespace {

constexpr int ConnectTimeoutMs = 30000;

std::string cupsError(const char* call)
{
    const char* text = cupsLastErrorString();
    return std::string(call) + ": " + (text && *text ? text : "the scheduler refused the request");
}

}  // namespace

CupsRawPrinter::~CupsRawPrinter()
{
    close();
}

bool CupsRawPrinter::failed(std::string why)
{
    m_lastError = std::move(why);
    m_failed = true;
    cancelJob();
    return false;
}

void CupsRawPrinter::cancelJob()
{
    if (!m_jobOpen)
        return;
    m_jobOpen = false;
    m_inPage = false;
    // The job's connection may be in the middle of a request: drop it, then cancel on the
    // thread's default connection so the half-sent document is never printed.
    if (m_http) {
        httpClose(m_http);
        m_http = nullptr;
    }
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_jobId, 0);
}

bool CupsRawPrinter::ready(bool needsJob, const char* call)
{
    if (m_failed)
        return false;
    if (m_queue.empty())
        return failed(std::string(call) + ": the printer is not open");
    if (needsJob != m_jobOpen)
        return failed(std::string(call) + (needsJob ? ": no document was started" : ": a document is already started"));
    return true;
}

bool CupsRawPrinter::open(std::u16string_view printerName)
{
    close();
    const auto printer = findPrinter(CupsCatalogue(), printerName);
    if (!printer) {
        m_lastError = "no printer named " + automation::toUtf8(printerName);
        return false;
    }
    m_queue = automation::toUtf8(printer->deviceName);
    m_lastError.clear();
    return true;
}

bool CupsRawPrinter::startDoc(std::u16string_view documentName)
{
    if (!ready(false, "startDoc"))
        return false;
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectTimeoutMs, nullptr);
    if (!m_http)
        return failed(cupsError("connect"));
    const std::string title = automation::toUtf8(documentName);
    m_jobId = cupsCreateJob(m_http, m_queue.c_str(), title.c_str(), 0, nullptr);
    if (m_jobId <= 0)
        return failed(cupsError("cupsCreateJob"));
    m_jobOpen = true;
    if (cupsStartDocument(m_http, m_queue.c_str(), m_jobId, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return failed(cupsError("cupsStartDocument"));
    return true;
}

bool CupsRawPrinter::startPage()
{
    if (!ready(true, "startPage"))
        return false;
    m_inPage = true;
    return true;
}

bool CupsRawPrinter::write(std::string_view bytes)
{
    if (!ready(true, "write"))
        return false;
    if (!bytes.empty() && cupsWriteRequestData(m_http, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
        return failed(cupsError("cupsWriteRequestData"));
    return true;
}

bool CupsRawPrinter::endPage()
{
    if (!ready(true, "endPage"))
        return false;
    if (!m_inPage)
        return failed("endPage: no page was started");
    m_inPage = false;
    return true;
}

bool CupsRawPrinter::endDoc()
{
    if (!ready(true, "endDoc"))
        return false;
    if (cupsFinishDocument(m_http, m_queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed(cupsError("cupsFinishDocument"));
    m_jobOpen = false;
    m_inPage = false;
    httpClose(m_http);
    m_http = nullptr;
    return true;
}

void CupsRawPrinter::close()
{
    cancelJob();
    if (m_http) {
        httpClose(m_http);
        m_http = nullptr;
    }
    m_queue.clear();
    m_failed = false;
}

}  // namespace vm::platform::spool
