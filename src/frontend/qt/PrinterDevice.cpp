#include "frontend/qt/PrinterDevice.h"

#include <system_error>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include "automation/Text.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "platform/spool/SpoolJobFile.h"

namespace vm::frontend::qt {

namespace {

constexpr double PointsPerTwip = 1.0 / 20;
// What a printer typically cannot print at its edges; a PDF has no such border of its own.
constexpr double PdfMarginPoints = 18;

// The paper in portrait and the orientation separately, as QPrinter keeps them; a size
// close to a standard one becomes that one (A4, Letter, ...), so drivers know it by name.
void applyPage(QPrinter& printer, const platform::spool::PrinterSettings& settings)
{
    platform::spool::PrinterSettings portrait = settings;
    portrait.orientation = platform::spool::OrientationPortrait;
    const auto twips = platform::spool::pageSizeTwips(portrait);
    printer.setPageSize(QPageSize(QSizeF(twips.width * PointsPerTwip, twips.height * PointsPerTwip), QPageSize::Point,
        QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(
        settings.orientation == platform::spool::OrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace

PrinterDevice::PrinterDevice(std::u16string deviceName, std::u16string documentName)
    : m_deviceName(std::move(deviceName))
    , m_documentName(std::move(documentName))
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{ }

PrinterDevice::~PrinterDevice() = default;

std::unique_ptr<PrinterDevice> PrinterDevice::open(std::u16string_view printerName, std::u16string_view documentName)
{
    const platform::spool::Backend& backend = platform::spool::backend();
    const auto found = platform::spool::findPrinter(backend.catalogue(), printerName);
    if (!found)
        return nullptr;
    std::unique_ptr<PrinterDevice> device(new PrinterDevice(found->deviceName, std::u16string(documentName)));
    QPrinter& printer = *device->m_printer;
    printer.setDocName(toQString(documentName));
    const platform::spool::DriverTarget target = backend.driverTarget(*found);
    if (target.pdfFolder) {
        device->m_staging = std::make_unique<QTemporaryDir>();
        if (!device->m_staging->isValid())
            return nullptr;
        device->m_spoolFolder = *target.pdfFolder;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(device->m_staging->filePath(QStringLiteral("job.pdf")));
    } else {
        printer.setPrinterName(toQString(target.queue));
        // Qt falls back to a PDF file for a queue it does not know: that is no printer.
        if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
            return nullptr;
    }
    applyPage(printer, backend.readSettings(found->deviceName).value_or(platform::spool::PrinterSettings {}));
    if (device->m_spoolFolder)
        printer.setPageMargins(
            QMarginsF(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints), QPageLayout::Point);
    return device;
}

bool PrinterDevice::publish(std::u16string& reason)
{
    if (m_printer->printerState() == QPrinter::Error) {
        reason = u"the printer " + m_deviceName + u" refused the job";
        return false;
    }
    if (!m_spoolFolder)
        return true;
    try {
        platform::spool::SpoolJobFile job(*m_spoolFolder, "pdf");
        job.write(platform::fs::readBytes(platform::fs::toPath(toU16(m_printer->outputFileName()))));
        job.publish(m_documentName);
    } catch (const std::exception& error) {
        reason = automation::fromUtf8(error.what());
        return false;
    }
    return true;
}

}  // namespace vm::frontend::qt
