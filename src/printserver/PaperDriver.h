#pragma once

#include <filesystem>

#include <pappl/pappl.h>

#include "printserver/ServerContext.h"

namespace vm::printserver {

/// The PAPPL driver of every printer of the server: the paper engine as a printer.
inline constexpr const char* PaperDriverName = "vm003_paper";
/// The device of such a printer: jobs never reach it, the driver sends them on itself.
inline constexpr const char* PaperDeviceUri = "vm003:///paper";

/// Shows the free space of the archive's disk as the printer's one supply, in percent:
/// when it runs out, jobs fail.
void showArchiveSpace(pappl_printer_t* printer, const std::filesystem::path& folder);

/// Registers the driver, its device scheme and its document formats (ESC/P, text,
/// octet-stream, PDF; raster through PAPPL's own filters) with `system`. `context`
/// outlives the system.
void addPaperDriver(pappl_system_t* system, ServerContext& context);

}  // namespace vm::printserver
