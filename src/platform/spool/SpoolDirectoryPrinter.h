#pragma once

#include <memory>
#include <optional>

#include "platform/spool/SequencedRawPrinter.h"
#include "platform/spool/SpoolJobFile.h"

namespace vm::platform::spool {

/// Raw jobs into a spool directory (the folders of SpoolDirectoryCatalogue): each ended
/// job becomes job-NNNN.raw with its job-NNNN.json in the printer's folder (see
/// SpoolJobFile).
class SpoolDirectoryPrinter final : public SequencedRawPrinter {
public:
    explicit SpoolDirectoryPrinter(std::u16string folder) : m_folder(std::move(folder)) { }
    ~SpoolDirectoryPrinter() override;

    /// The number of the last job endDoc published; 0 before the first.
    int lastJobNumber() const { return m_lastJobNumber; }

protected:
    std::string openPrinter(std::u16string_view printerName) override;
    std::string beginJob(std::u16string_view documentName) override;
    std::string writeJob(std::string_view bytes) override;
    std::string finishJob() override;
    void cancelJob() override { m_job.reset(); }
    void closePrinter() override { m_printer.reset(); }

private:
    std::u16string m_folder;
    std::optional<PrinterInfo> m_printer;
    std::unique_ptr<SpoolJobFile> m_job;
    std::u16string m_documentName;
    int m_lastJobNumber = 0;
};

}  // namespace vm::platform::spool
