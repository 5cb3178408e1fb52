#include "frontend/qt/BrowserPrinting.h"

#include <stdexcept>

#include <QBuffer>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTimer>
#include <QWebEnginePage>

#include "browser/HeaderFooter.h"
#include "frontend/qt/QtText.h"
#include "platform/pdf/PdfOverlay.h"

namespace vm::frontend::qt {

namespace {

// A page that has not printed after this long never will (the engine's process died).
constexpr int PrintTimeoutMs = 120000;
constexpr double PointsPerInch = 72;

// One header or footer line in its band: left, centre and right parts.
void drawBand(QPainter& painter, const QRectF& band, const browser::HeaderFooterText& text)
{
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, toQString(text.left));
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, toQString(text.centre));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, toQString(text.right));
}

browser::PageContext pageContext(const PrintedPageSource& source, int pageCount)
{
    browser::PageContext context;
    context.windowTitle = toU16(source.title);
    context.url = toU16(source.url);
    const QDateTime now = QDateTime::currentDateTime();
    context.shortDate = toU16(QLocale().toString(now.date(), QLocale::ShortFormat));
    context.longDate = toU16(QLocale().toString(now.date(), QLocale::LongFormat));
    context.time = toU16(QLocale().toString(now.time(), QLocale::ShortFormat));
    context.time24 = toU16(now.time().toString(QStringLiteral("HH:mm:ss")));
    context.pageCount = pageCount;
    return context;
}

QByteArray enginePdf(QWebEnginePage& page, const QPageLayout& layout)
{
    QByteArray pdf;
    QEventLoop loop;
    page.printToPdf(
        [&](const QByteArray& printed) {
            pdf = printed;
            loop.quit();
        },
        layout);
    // A page whose renderer has stopped never answers.
    QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QTimer::singleShot(PrintTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (pdf.isEmpty())
        throw std::runtime_error("the browser engine printed nothing");
    return pdf;
}

}  // namespace

QPageLayout printedPageLayout(
    const QPageSize& paper, QPageLayout::Orientation orientation, const platform::store::PageSetup& setup)
{
    const QMarginsF margins(setup.marginLeftInches * PointsPerInch, setup.marginTopInches * PointsPerInch,
        setup.marginRightInches * PointsPerInch, setup.marginBottomInches * PointsPerInch);
    return QPageLayout(paper, orientation, margins, QPageLayout::Point);
}

QByteArray headerFooterPages(
    const QPageLayout& layout, int pageCount, const platform::store::PageSetup& setup, const PrintedPageSource& source)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPageLayout paperOnly = layout;
    paperOnly.setMargins(QMarginsF());  // the bands lie in the margins
    writer.setPageLayout(paperOnly);

    QPainter painter(&writer);
    const double scale = writer.resolution() / PointsPerInch;
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF body = layout.paintRect(QPageLayout::Point);
    const QRectF headerBand(body.left() * scale, 0, body.width() * scale, body.top() * scale);
    const QRectF footerBand(
        body.left() * scale, body.bottom() * scale, body.width() * scale, (paper.bottom() - body.bottom()) * scale);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    painter.setPen(Qt::black);
    browser::PageContext context = pageContext(source, pageCount);
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        context.page = page + 1;
        drawBand(painter, headerBand, browser::expandHeaderFooter(setup.header, context));
        drawBand(painter, footerBand, browser::expandHeaderFooter(setup.footer, context));
    }
    painter.end();
    return pdf;
}

QByteArray printPageToPdf(QWebEnginePage& page, const QPageLayout& layout, const platform::store::PageSetup& setup,
    const PrintedPageSource& source)
{
    const QByteArray body = enginePdf(page, layout);
    const std::string_view bodyBytes(body.constData(), static_cast<size_t>(body.size()));
    const QByteArray bands = headerFooterPages(layout, platform::pdf::pageCount(bodyBytes), setup, source);
    const std::string joined = platform::pdf::overlayPages(
        bodyBytes, std::string_view(bands.constData(), static_cast<size_t>(bands.size())));
    return QByteArray(joined.data(), static_cast<qsizetype>(joined.size()));
}

bool paintPdf(const QByteArray& pdf, QPrinter& printer)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    printer.setFullPage(true);
    QPainter painter(&printer);
    if (!painter.isActive())
        return false;
    const QRect sheet = printer.pageLayout().fullRectPixels(printer.resolution());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.drawImage(sheet, document.render(page, sheet.size()));
    }
    return true;
}

}  // namespace vm::frontend::qt
