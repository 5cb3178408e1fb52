#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QTemporaryDir>

class QPrinter;

namespace vm::frontend::qt {

/// An installed printer as a QPrinter for one driver job, set up with the page of the
/// printer's stored settings (A4 portrait when they cannot be read):
/// - a spool-directory printer (VM003_SPOOL_DIR): the QPrinter writes a PDF to a private
///   staging file, with margins of 0.25 inch as a printer's unprintable border would
///   leave; publish() hands it to the printer's folder as job-NNNN.pdf (SpoolJobFile);
/// - a CUPS queue: the QPrinter prints on that queue in its native format, within the
///   queue's own printable area; the job reaches CUPS when the painter ends.
/// Needs a QGuiApplication (any platform, offscreen included).
class PrinterDevice {
public:
    /// The printer that `printerName` names (as platform::spool::findPrinter finds it); null when
    /// there is none or Qt cannot print on it.
    static std::unique_ptr<PrinterDevice> open(std::u16string_view printerName, std::u16string_view documentName);
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    QPrinter& printer() { return *m_printer; }
    const std::u16string& deviceName() const { return m_deviceName; }

    /// Call after the painter on printer() has ended: a spool-directory job is published;
    /// a CUPS job was already sent, and only its state is checked. False, with a reason,
    /// when the job did not reach the spooler.
    bool publish(std::u16string& reason);

private:
    PrinterDevice(std::u16string deviceName, std::u16string documentName);

    std::u16string m_deviceName;
    std::u16string m_documentName;
    std::unique_ptr<QPrinter> m_printer;
    std::optional<std::filesystem::path> m_spoolFolder;  // the printer's folder, for a PDF job
    std::unique_ptr<QTemporaryDir> m_staging;
};

}  // namespace vm::frontend::qt
