#pragma once

#include <memory>
#include <optional>

#include "platform/spool/RawPrinter.h"
#include "platform/spool/SpoolJobFile.h"

namespace vm::platform::spool {

/// Raw jobs into a spool directory (the folders of SpoolDirectoryCatalogue): each ended
/// job becomes job-NNNN.raw with its job-NNNN.json in the printer's folder (see
/// SpoolJobFile).
class SpoolDirectoryPrinter final : public RawPrinter {
public:
    explicit SpoolDirectoryPrinter(std::u16string folder);

    bool open(std::u16string_view printerName) override;
    bool startDoc(std::u16string_view documentName) override;
    bool startPage() override;
    bool write(std::string_view bytes) override;
    bool endPage() override;
    bool endDoc() override;
    void close() override;
    std::string lastError() const override { return m_lastError; }

    /// The number of the last job endDoc published; 0 before the first.
    int lastJobNumber() const { return m_lastJobNumber; }

private:
    bool ready(bool needsJob, const char* call);
    bool failed(std::string why);

    std::u16string m_folder;
    std::optional<PrinterInfo> m_printer;
    std::unique_ptr<SpoolJobFile> m_job;
    std::u16string m_documentName;
    bool m_inPage = false;
    bool m_failed = false;
    int m_lastJobNumber = 0;
    std::string m_lastError;
};

}  // namespace vm::platform::spool
