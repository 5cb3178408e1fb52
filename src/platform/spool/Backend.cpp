#include "platform/spool/Backend.h"

#include <cstdlib>

#include "automation/Text.h"
#include "platform/spool/CupsBackend.h"
#include "platform/spool/SpoolDirectoryBackend.h"

namespace vm::platform::spool {

// The only place that reads VM003_SPOOL_DIR.
const Backend& backend()
{
    thread_local std::unique_ptr<Backend> chosen;
    thread_local std::string forFolder;
    const char* folder = std::getenv("VM003_SPOOL_DIR");
    const std::string wanted = folder ? folder : "";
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
