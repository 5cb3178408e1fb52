#include "platform/spool/SpoolDirectoryPrinter.h"

#include <system_error>

#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "platform/spool/SpoolDirectoryBackend.h"

namespace vm::platform::spool {

SpoolDirectoryPrinter::~SpoolDirectoryPrinter()
{
    close();
}

SpoolStatus SpoolDirectoryPrinter::openPrinter(std::u16string_view printerName)
{
    m_printer = findPrinter(SpoolDirectoryCatalogue(m_folder), printerName);
    if (!m_printer)
        return SpoolStatus::failed("no printer named " + automation::toUtf8(printerName));
    return SpoolStatus::done();
}

SpoolStatus SpoolDirectoryPrinter::beginJob(std::u16string_view documentName)
{
    try {
        m_job = std::make_unique<SpoolJobFile>(m_folder / fs::toPath(m_printer->deviceName), "raw");
    } catch (const std::system_error& error) {
        return SpoolStatus::failed(error.what());
    }
    m_documentName = documentName;
    return SpoolStatus::done();
}

SpoolStatus SpoolDirectoryPrinter::writeJob(std::string_view bytes)
{
    try {
        m_job->write(bytes);
    } catch (const std::system_error& error) {
        return SpoolStatus::failed(error.what());
    }
    return SpoolStatus::done();
}

SpoolStatus SpoolDirectoryPrinter::finishJob()
{
    try {
        m_lastJobNumber = m_job->publish(m_documentName);
    } catch (const std::system_error& error) {
        return SpoolStatus::failed(error.what());
    }
    m_job.reset();
    return SpoolStatus::done();
}

}  // namespace vm::platform::spool
