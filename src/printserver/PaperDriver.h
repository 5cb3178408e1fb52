#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <pappl/pappl.h>

#include "printserver/Destination.h"
#include "printserver/JobArchive.h"

namespace vm::printserver {

/// The PAPPL driver of every printer of the server: the paper engine as a printer.
inline constexpr const char* PaperDriverName = "vm003_paper";
/// The device of such a printer: jobs never reach it, the driver sends them on itself.
inline constexpr const char* PaperDeviceUri = "vm003:///paper";

/// What the driver's callbacks share.
class ServerContext {
public:
    explicit ServerContext(JobArchive& archive)
        : m_archive(archive)
    { }
    JobArchive& archive() { return m_archive; }
    void setDestination(const std::string& printer, const Destination& destination);
    /// The archive for a printer that was not given one.
    Destination destinationOf(const std::string& printer);

private:
    JobArchive& m_archive;
    std::mutex m_lock;
    std::map<std::string, Destination> m_destinations;
};

/// Shows the free space of the archive's disk as the printer's one supply, in percent:
/// when it runs out, jobs fail.
void showArchiveSpace(pappl_printer_t* printer, const std::filesystem::path& folder);

/// Registers the driver, its device scheme and its document formats (ESC/P, text,
/// octet-stream, PDF; raster through PAPPL's own filters) with `system`. `context`
/// outlives the system.
void addPaperDriver(pappl_system_t* system, ServerContext& context);

}  // namespace vm::printserver
