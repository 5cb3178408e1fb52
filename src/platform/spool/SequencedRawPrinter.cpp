#include "platform/spool/SequencedRawPrinter.h"

namespace vm::platform::spool {

SpoolStatus SequencedRawPrinter::failed(std::string why)
{
    m_failure = std::move(why);
    m_failed = true;
    if (m_jobOpen)
        cancelJob();
    m_jobOpen = false;
    m_inPage = false;
    return SpoolStatus::failed(m_failure);
}

SpoolStatus SequencedRawPrinter::ready(bool needsJob, const char* call)
{
    if (m_failed)
        return SpoolStatus::failed(m_failure);
    if (!m_open)
        return failed(std::string(call) + ": the printer is not open");
    if (needsJob != m_jobOpen)
        return failed(std::string(call) + (needsJob ? ": no document was started" : ": a document is already started"));
    return SpoolStatus::done();
}

SpoolStatus SequencedRawPrinter::open(std::u16string_view printerName)
{
    close();
    if (SpoolStatus opened = openPrinter(printerName); !opened)
        return failed(opened.reason());
    m_open = true;
    m_failure.clear();
    return SpoolStatus::done();
}

SpoolStatus SequencedRawPrinter::startDoc(std::u16string_view documentName)
{
    if (SpoolStatus status = ready(false, "startDoc"); !status)
        return status;
    m_jobOpen = true;
    if (SpoolStatus begun = beginJob(documentName); !begun)
        return failed(begun.reason());
    return SpoolStatus::done();
}

SpoolStatus SequencedRawPrinter::startPage()
{
    if (SpoolStatus status = ready(true, "startPage"); !status)
        return status;
    m_inPage = true;
    return SpoolStatus::done();
}

SpoolStatus SequencedRawPrinter::write(std::string_view bytes)
{
    if (SpoolStatus status = ready(true, "write"); !status)
        return status;
    if (bytes.empty())
        return SpoolStatus::done();
    if (SpoolStatus written = writeJob(bytes); !written)
        return failed(written.reason());
    return SpoolStatus::done();
}

SpoolStatus SequencedRawPrinter::endPage()
{
    if (SpoolStatus status = ready(true, "endPage"); !status)
        return status;
    if (!m_inPage)
        return failed("endPage: no page was started");
    m_inPage = false;
    return SpoolStatus::done();
}

SpoolStatus SequencedRawPrinter::endDoc()
{
    if (SpoolStatus status = ready(true, "endDoc"); !status)
        return status;
    if (SpoolStatus finished = finishJob(); !finished)
        return failed(finished.reason());
    m_jobOpen = false;
    m_inPage = false;
    return SpoolStatus::done();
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
