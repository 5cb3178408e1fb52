#pragma once

#include <string>

#include "platform/spool/SequencedRawPrinter.h"

typedef struct _http_s http_t;

namespace vm::platform::spool {

/// Raw jobs through CUPS: startDoc creates one job and starts its only document as
/// "application/vnd.cups-raw"; write streams the bytes to the scheduler; endDoc
/// finishes the document, after which the scheduler prints it. A job that fails, or is
/// closed before endDoc, is cancelled: the scheduler never starts a job whose last
/// document did not arrive in full. Each printer object has its own connection.
class CupsRawPrinter final : public SequencedRawPrinter {
public:
    CupsRawPrinter() = default;
    ~CupsRawPrinter() override;
    CupsRawPrinter(const CupsRawPrinter&) = delete;
    CupsRawPrinter& operator=(const CupsRawPrinter&) = delete;

    /// The CUPS job id of the current or last job; 0 before the first.
    int jobId() const { return m_jobId; }

protected:
    SpoolStatus openPrinter(std::u16string_view printerName) override;
    SpoolStatus beginJob(std::u16string_view documentName) override;
    SpoolStatus writeJob(std::string_view bytes) override;
    SpoolStatus finishJob() override;
    void cancelJob() override;
    void closePrinter() override;

private:
    void disconnect();

    std::string m_queue;  // UTF-8 queue name
    http_t* m_http = nullptr;
    int m_jobId = 0;
};

}  // namespace vm::platform::spool
