#pragma once

#include <string>
#include <string_view>

#include "platform/spool/RawPrinter.h"

namespace vm::platform::spool {

/// The part of a raw printer that every backend shares: the calls of a job in the
/// spooler's order (a call out of order fails), a failure that sticks until close and
/// cancels the job, and lastError(). A backend supplies the steps; each returns an
/// empty string on success, else why it failed. A backend's destructor calls close(),
/// while its steps can still run.
class SequencedRawPrinter : public RawPrinter {
public:
    bool open(std::u16string_view printerName) final;
    bool startDoc(std::u16string_view documentName) final;
    bool startPage() final;
    bool write(std::string_view bytes) final;
    bool endPage() final;
    bool endDoc() final;
    void close() final;
    std::string lastError() const final { return m_lastError; }

protected:
    /// Finds the printer; the backend keeps what it needs of it until closePrinter.
    virtual std::string openPrinter(std::u16string_view printerName) = 0;
    virtual std::string beginJob(std::u16string_view documentName) = 0;
    virtual std::string writeJob(std::string_view bytes) = 0;
    /// Hands the job to the printer.
    virtual std::string finishJob() = 0;
    /// Drops a job that was begun and not finished, so that nothing of it is printed.
    virtual void cancelJob() = 0;
    virtual void closePrinter() = 0;

private:
    bool ready(bool needsJob, const char* call);
    bool failed(std::string why);

    bool m_open = false;
    bool m_jobOpen = false;
    bool m_inPage = false;
    bool m_failed = false;
    std::string m_lastError;
};

}  // namespace vm::platform::spool
