#include "platform/spool/SpoolDirectoryPrinter.h"

#include <system_error>

#include "automation/Text.h"
#include "platform/fs/Paths.h"

namespace vm::platform::spool {

SpoolDirectoryPrinter::~SpoolDirectoryPrinter()
{
    close();
}

std::string SpoolDirectoryPrinter::openPrinter(std::u16string_view printerName)
{
    m_printer = findPrinter(SpoolDirectoryCatalogue(m_folder), printerName);
    if (!m_printer)
        return "no printer named " + automation::toUtf8(printerName);
    return {};
}

std::string SpoolDirectoryPrinter::beginJob(std::u16string_view documentName)
{
    try {
        m_job = std::make_unique<SpoolJobFile>(fs::toPath(m_folder) / fs::toPath(m_printer->deviceName), "raw");
    } catch (const std::system_error& error) {
        return error.what();
    }
    m_documentName = documentName;
    return {};
}

std::string SpoolDirectoryPrinter::writeJob(std::string_view bytes)
{
    try {
        m_job->write(bytes);
    } catch (const std::system_error& error) {
        return error.what();
    }
    return {};
}

std::string SpoolDirectoryPrinter::finishJob()
{
    try {
        m_lastJobNumber = m_job->publish(m_documentName);
    } catch (const std::system_error& error) {
        return error.what();
    }
    m_job.reset();
    return {};
}

}  // namespace vm::platform::spool
