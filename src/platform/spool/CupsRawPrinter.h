#pragma once

#include <string>

#include "platform/spool/RawPrinter.h"

typedef struct _http_s http_t;

namespace vm::platform::spool {

/// Raw jobs through CUPS: startDoc creates one job and starts its only document as
/// "application/vnd.cups-raw"; write streams the bytes to the scheduler; endDoc
/// finishes the document, after which the scheduler prints it. A job that fails, or is
/// closed before endDoc, is cancelled: the scheduler never starts a job whose last
/// document did not arrive in full. Each printer object has its own connection.
class CupsRawPrinter final : public RawPrinter {
public:
    CupsRawPrinter() = default;
    ~CupsRawPrinter() override;
    CupsRawPrinter(const CupsRawPrinter&) = delete;
    CupsRawPrinter& operator=(const CupsRawPrinter&) = delete;

    bool open(std::u16string_view printerName) override;
    bool startDoc(std::u16string_view documentName) override;
    bool startPage() override;
    bool write(std::string_view bytes) override;
    bool endPage() override;
    bool endDoc() override;
    void close() override;
    std::string lastError() const override { return m_lastError; }

    /// The CUPS job id of the current or last job; 0 before the first.
    int jobId() const { return m_jobId; }

private:
    bool ready(bool needsJob, const char* call);
    bool failed(std::string why);
    void cancelJob();

    std::string m_queue;  // UTF-8 queue name; empty while closed
    http_t* m_http = nullptr;
    int m_jobId = 0;
    bool m_jobOpen = false;
    bool m_inPage = false;
    bool m_failed = false;
    std::string m_lastError;
};

}  // namespace vm::platform::spool
