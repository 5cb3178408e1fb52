#include "frontend/qt/QtPagePrinter.h"

#include <QPrinter>

#include "frontend/qt/RichTextPainter.h"

namespace vm::frontend::qt {

richtext::RichText printedPart(const richtext::RichText& box)
{
    const int32_t length = static_cast<int32_t>(box.text().size());
    const int32_t start = box.selLength() > 0 ? box.selStart() : 0;
    const int32_t count = box.selLength() > 0 ? box.selLength() : length;
    richtext::RichText part;
    part.setFontSize(box.fontSize());
    part.setText(box.text().substr(static_cast<size_t>(start), static_cast<size_t>(count)));
    for (const auto& run : box.runs(start, count)) {
        part.setSelStart(run.start - start);
        part.setSelLength(run.length);
        part.setSelColor(run.format.color);
        part.setSelBold(run.format.bold);
        part.setSelUnderline(run.format.underline);
        part.setSelFontSize(run.format.size);
    }
    part.setSelStart(0);
    return part;
}

QtPagePrinter::QtPagePrinter(std::unique_ptr<PrinterDevice> device)
    : m_device(std::move(device))
{ }

QtPagePrinter::~QtPagePrinter()
{
    if (m_painter.isActive()) {
        // abort() first, so that ending the painter does not hand the job over.
        m_device->printer().abort();
        m_painter.end();
    }
}

void QtPagePrinter::printPage(const richtext::RichText& box)
{
    if (m_finished || !m_failure.empty())
        return;
    QPrinter& printer = m_device->printer();
    if (!m_painter.isActive()) {
        if (!m_painter.begin(&printer)) {
            m_failure = u"cannot start a job on " + m_device->deviceName();
            return;
        }
    } else if (!printer.newPage()) {
        m_failure = u"cannot start a new page on " + m_device->deviceName();
        return;
    }
    // Without full-page mode the painter's origin is the top left of the printable area.
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    paintPage(m_painter, printedPart(box), page);
}

bool QtPagePrinter::finish(std::u16string& reason)
{
    m_finished = true;
    if (!m_failure.empty()) {
        if (m_painter.isActive()) {
            m_device->printer().abort();
            m_painter.end();
        }
        reason = m_failure;
        return false;
    }
    if (!m_painter.isActive())
        return true;
    m_painter.end();
    return m_device->publish(reason);
}

void installQtPagePrinter()
{
    viewer::setPagePrinterFactory(
        [](std::u16string_view printerName, std::u16string_view documentName) -> std::unique_ptr<viewer::PagePrinter> {
            auto device = PrinterDevice::open(printerName, documentName);
            if (!device)
                return nullptr;
            return std::make_unique<QtPagePrinter>(std::move(device));
        });
}

}  // namespace vm::frontend::qt
