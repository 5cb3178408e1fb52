#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "printserver/Destination.h"
#include "printserver/JobArchive.h"

namespace vm::printserver {

/// How long the archive keeps jobs; 0: no limit.
struct Retention {
    int days = 0;
    int megabytes = 0;
};

/// What the driver's callbacks and the web pages share.
class ServerContext {
public:
    /// `retentionFile` keeps the retention across restarts ("DAYS MEGABYTES").
    ServerContext(JobArchive& archive, std::filesystem::path retentionFile);
    JobArchive& archive() { return m_archive; }
    void setDestination(const std::string& printer, const Destination& destination);
    /// The archive for a printer that was not given one.
    Destination destinationOf(const std::string& printer);

    Retention retention();
    /// Sets (values below 0 taken as 0) and saves the retention.
    void setRetention(const Retention& retention);
    /// Removes the jobs the retention no longer keeps; returns how many.
    int applyRetention();

private:
    JobArchive& m_archive;
    std::filesystem::path m_retentionFile;
    std::mutex m_lock;
    std::map<std::string, Destination> m_destinations;
    Retention m_retention;
};

/// `name` kept for the life of the process: PAPPL 1.3 keeps the pointer to the name a job
/// is created with (papplJobCreateWithFile), not a copy.
const char* lastingJobName(const std::string& name);

}  // namespace vm::printserver
