/*
 * Chooses the spooler for the calling thread: the spool-directory backend for a non-empty folder
 * setting, otherwise CUPS, rebuilt whenever that setting changes.
 */
#include "platform/spool/Backend.h"

#include <cstdlib>

#include "automation/Text.h"
#include "platform/fs/Environment.h"
#include "platform/spool/CupsBackend.h"
#include "platform/spool/SpoolDirectoryBackend.h"

namespace vm::platform::spool {

// The only place that reads VM003_SPOOL_DIR.
const Backend& backend()
{
    // Thread-local, so each thread keeps its own backend. A returned reference stays valid only
    // until the same thread sees a different folder value.
    thread_local std::unique_ptr<Backend> chosen;
    thread_local std::string forFolder;
    const std::string wanted = fs::environment::spoolFolder().value_or("");
    if (!chosen || wanted != forFolder) {
        forFolder = wanted;
        if (wanted.empty())
            chosen = std::make_unique<CupsBackend>();
        else
            chosen = std::make_unique<SpoolDirectoryBackend>(wanted);
    }
    return *chosen;
}

}  // namespace vm::platform::spool
