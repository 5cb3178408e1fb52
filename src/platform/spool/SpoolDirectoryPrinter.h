#pragma once

#include <filesystem>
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
    explicit SpoolDirectoryPrinter(std::filesystem::path folder)
        : m_folder(std::move(folder))
    { }
    ~SpoolDirectoryPrinter() override;

    /// The number of the last job endDoc published; 0 before the first.
    int lastJobNumber() const { return m_lastJobNumber; }

protected:
    SpoolStatus openPrinter(std::u16string_view printerName) override;
    SpoolStatus beginJob(std::u16string_view documentName) override;
    SpoolStatus writeJob(std::string_view bytes) override;
    SpoolStatus finishJob() override;
    void cancelJob() override { m_job.reset(); }
    void closePrinter() override { m_printer.reset(); }

private:
    std::filesystem::path m_folder;
    std::optional<PrinterInfo> m_printer;
    std::unique_ptr<SpoolJobFile> m_job;
    std::u16string m_documentName;
    int m_lastJobNumber = 0;
};

}  // namespace vm::platform::spool
