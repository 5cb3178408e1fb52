#pragma once

#include <pappl/pappl.h>

#include "printserver/PaperDriver.h"

namespace vm::printserver {

/// Adds the archive's pages to the web interface: /archive lists and searches the jobs
/// (words, printer, dates), shows a job's PDF (/archive/pdf?id=N), prints one again on a
/// printer of the server, and sets how long jobs are kept (days, megabytes), applied
/// every hour. Every page asks for the administrator's password once one is set.
void addArchivePages(pappl_system_t* system, ServerContext& context);

}  // namespace vm::printserver
