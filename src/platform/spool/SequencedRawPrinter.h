#pragma once

#include <string>
#include <string_view>

#include "platform/spool/RawPrinter.h"

namespace vm::platform::spool {

/// The part of a raw printer that every backend shares: the calls of a job in the
/// spooler's order (a call out of order fails), and a failure that sticks until close
/// and cancels the job. A backend supplies the steps, each answering with its
/// SpoolStatus. A backend's destructor calls close(), while its steps can still run.
class SequencedRawPrinter : public RawPrinter {
public:
    SpoolStatus open(std::u16string_view printerName) final;
    SpoolStatus startDoc(std::u16string_view documentName) final;
    SpoolStatus startPage() final;
    SpoolStatus write(std::string_view bytes) final;
    SpoolStatus endPage() final;
    SpoolStatus endDoc() final;
    void close() final;

protected:
    /// Finds the printer; the backend keeps what it needs of it until closePrinter.
    virtual SpoolStatus openPrinter(std::u16string_view printerName) = 0;
    virtual SpoolStatus beginJob(std::u16string_view documentName) = 0;
    virtual SpoolStatus writeJob(std::string_view bytes) = 0;
    /// Hands the job to the printer.
    virtual SpoolStatus finishJob() = 0;
    /// Drops a job that was begun and not finished, so that nothing of it is printed.
    virtual void cancelJob() = 0;
    virtual void closePrinter() = 0;

private:
    SpoolStatus ready(bool needsJob, const char* call);
    SpoolStatus failed(std::string why);

    bool m_open = false;
    bool m_jobOpen = false;
    bool m_inPage = false;
    bool m_failed = false;
    std::string m_failure;  // why the job failed, until close
};

}  // namespace vm::platform::spool
