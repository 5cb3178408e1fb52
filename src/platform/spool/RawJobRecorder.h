#pragma once

#include <string>

#include "platform/spool/SequencedRawPrinter.h"

namespace vm::platform::spool {

/// A raw printer that keeps the job instead of printing it: what a raw print job sends,
/// byte for byte, for its sender to hand to the spooler itself (see TrackedJob.h). Opens
/// any printer name; a job that is cancelled leaves nothing.
class RawJobRecorder final : public platform::spool::SequencedRawPrinter {
public:
    ~RawJobRecorder() override { close(); }

    /// The bytes of the last job ended; empty before.
    const std::string& job() const { return m_job; }

protected:
    platform::spool::SpoolStatus openPrinter(std::u16string_view) override
    {
        return platform::spool::SpoolStatus::done();
    }
    platform::spool::SpoolStatus beginJob(std::u16string_view) override
    {
        m_bytes.clear();
        return platform::spool::SpoolStatus::done();
    }
    platform::spool::SpoolStatus writeJob(std::string_view bytes) override
    {
        m_bytes.append(bytes);
        return platform::spool::SpoolStatus::done();
    }
    platform::spool::SpoolStatus finishJob() override
    {
        m_job = std::move(m_bytes);
        m_bytes.clear();
        return platform::spool::SpoolStatus::done();
    }
    void cancelJob() override { m_bytes.clear(); }
    void closePrinter() override { }

private:
    std::string m_bytes;  // the job being written
    std::string m_job;
};

}  // namespace vm::platform::spool
