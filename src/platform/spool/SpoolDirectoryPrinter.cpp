#include "platform/spool/SpoolDirectoryPrinter.h"

#include <system_error>

#include "automation/Text.h"
#include "platform/fs/Paths.h"

namespace vm::platform::spool {

SpoolDirectoryPrinter::SpoolDirectoryPrinter(std::u16string folder) : m_folder(std::move(folder)) { }

bool SpoolDirectoryPrinter::failed(std::string why)
{
    m_failed = true;
    m_job.reset();
    m_inPage = false;
    m_lastError = std::move(why);
    return false;
}

bool SpoolDirectoryPrinter::ready(bool needsJob, const char* call)
{
    if (m_failed)
        return false;
    if (!m_printer)
        return failed(std::string(call) + ": the printer is not open");
    if (needsJob != static_cast<bool>(m_job))
        return failed(std::string(call) + (needsJob ? ": no document was started" : ": a document is already started"));
    return true;
}

bool SpoolDirectoryPrinter::open(std::u16string_view printerName)
{
    close();
    m_printer = findPrinter(SpoolDirectoryCatalogue(m_folder), printerName);
    if (!m_printer)
        return failed("no printer named " + automation::toUtf8(printerName));
    m_lastError.clear();
    return true;
}

bool SpoolDirectoryPrinter::startDoc(std::u16string_view documentName)
{
    if (!ready(false, "startDoc"))
        return false;
    try {
        m_job = std::make_unique<SpoolJobFile>(fs::toPath(m_folder) / fs::toPath(m_printer->deviceName), "raw");
    } catch (const std::system_error& error) {
        return failed(error.what());
    }
    m_documentName = documentName;
    return true;
}

bool SpoolDirectoryPrinter::startPage()
{
    if (!ready(true, "startPage"))
        return false;
    m_inPage = true;
    return true;
}

bool SpoolDirectoryPrinter::write(std::string_view bytes)
{
    if (!ready(true, "write"))
        return false;
    try {
        m_job->write(bytes);
    } catch (const std::system_error& error) {
        return failed(error.what());
    }
    return true;
}

bool SpoolDirectoryPrinter::endPage()
{
    if (!ready(true, "endPage"))
        return false;
    if (!m_inPage)
        return failed("endPage: no page was started");
    m_inPage = false;
    return true;
}

bool SpoolDirectoryPrinter::endDoc()
{
    if (!ready(true, "endDoc"))
        return false;
    try {
        m_lastJobNumber = m_job->publish(m_documentName);
    } catch (const std::system_error& error) {
        return failed(error.what());
    }
    m_job.reset();
    m_inPage = false;
    return true;
}

void SpoolDirectoryPrinter::close()
{
    m_job.reset();
    m_printer.reset();
    m_inPage = false;
    m_failed = false;
}

}  // namespace vm::platform::spool
