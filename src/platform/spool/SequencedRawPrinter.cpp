#include "platform/spool/SequencedRawPrinter.h"

namespace vm::platform::spool {

bool SequencedRawPrinter::failed(std::string why)
{
    m_lastError = std::move(why);
    m_failed = true;
    if (m_jobOpen)
        cancelJob();
    m_jobOpen = false;
    m_inPage = false;
    return false;
}

bool SequencedRawPrinter::ready(bool needsJob, const char* call)
{
    if (m_failed)
        return false;
    if (!m_open)
        return failed(std::string(call) + ": the printer is not open");
    if (needsJob != m_jobOpen)
        return failed(std::string(call) + (needsJob ? ": no document was started" : ": a document is already started"));
    return true;
}

bool SequencedRawPrinter::open(std::u16string_view printerName)
{
    close();
    if (std::string why = openPrinter(printerName); !why.empty())
        return failed(std::move(why));
    m_open = true;
    m_lastError.clear();
    return true;
}

bool SequencedRawPrinter::startDoc(std::u16string_view documentName)
{
    if (!ready(false, "startDoc"))
        return false;
    m_jobOpen = true;
    if (std::string why = beginJob(documentName); !why.empty())
        return failed(std::move(why));
    return true;
}

bool SequencedRawPrinter::startPage()
{
    if (!ready(true, "startPage"))
        return false;
    m_inPage = true;
    return true;
}

bool SequencedRawPrinter::write(std::string_view bytes)
{
    if (!ready(true, "write"))
        return false;
    if (bytes.empty())
        return true;
    if (std::string why = writeJob(bytes); !why.empty())
        return failed(std::move(why));
    return true;
}

bool SequencedRawPrinter::endPage()
{
    if (!ready(true, "endPage"))
        return false;
    if (!m_inPage)
        return failed("endPage: no page was started");
    m_inPage = false;
    return true;
}

bool SequencedRawPrinter::endDoc()
{
    if (!ready(true, "endDoc"))
        return false;
    if (std::string why = finishJob(); !why.empty())
        return failed(std::move(why));
    m_jobOpen = false;
    m_inPage = false;
    return true;
}

void SequencedRawPrinter::close()
{
    if (m_jobOpen)
        cancelJob();
    if (m_open)
        closePrinter();
    m_open = false;
    m_jobOpen = false;
    m_inPage = false;
    m_failed = false;
}

}  // namespace vm::platform::spool
