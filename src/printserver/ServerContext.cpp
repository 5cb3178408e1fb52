/*
 * Holds the state that the driver callbacks and web pages share, behind one mutex: per-printer
 * destinations and the retention limits. The limits are loaded from and saved to a small text file
 * and applied to the archive through prune.
 */
#include "printserver/ServerContext.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>

namespace vm::printserver {

ServerContext::ServerContext(JobArchive& archive, std::filesystem::path retentionFile)
    : m_archive(archive)
    , m_retentionFile(std::move(retentionFile))
{
    // A missing or unreadable file leaves both limits at 0.
    std::ifstream in(m_retentionFile);
    in >> m_retention.days >> m_retention.megabytes;
    m_retention.days = std::max(0, m_retention.days);
    m_retention.megabytes = std::max(0, m_retention.megabytes);
}

Retention ServerContext::retention()
{
    std::lock_guard hold(m_lock);
    return m_retention;
}

void ServerContext::setRetention(const Retention& retention)
{
    std::lock_guard hold(m_lock);
    m_retention = { std::max(0, retention.days), std::max(0, retention.megabytes) };
    std::ofstream(m_retentionFile) << m_retention.days << ' ' << m_retention.megabytes << '\n';
}

int ServerContext::applyRetention()
{
    const Retention kept = retention();
    // Days become a cutoff in seconds before now (30 days: 2,592,000 seconds back), and megabytes
    // become bytes (5: 5,242,880). 0 days passes a cutoff of 0.
    const int64_t before = kept.days > 0 ? std::time(nullptr) - int64_t { kept.days } * 24 * 60 * 60 : 0;
    return m_archive.prune(before, uint64_t(kept.megabytes) * 1024 * 1024);
}

const char* lastingJobName(const std::string& name)
{
    static std::mutex lock;
    static std::set<std::string> names;
    std::lock_guard hold(lock);
    // A std::set never moves its nodes, so the pointer stays valid, and a repeated name returns
    // the copy already stored.
    return names.insert(name).first->c_str();
}

void ServerContext::setDestination(const std::string& printer, const Destination& destination)
{
    std::lock_guard hold(m_lock);
    m_destinations[printer] = destination;
}

Destination ServerContext::destinationOf(const std::string& printer)
{
    std::lock_guard hold(m_lock);
    const auto found = m_destinations.find(printer);
    return found == m_destinations.end() ? Destination {} : found->second;
}

}  // namespace vm::printserver
