#include "frontend/qt/BrowserPrinting.h"

#include <memory>
#include <stdexcept>

#include <QBuffer>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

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

// Sets the page's print zoom so that its widest unbreakable content (a report's line of
// 80 columns) fits `printableWidth` CSS pixels instead of wrapping or being cut at the
// page's edge; content that fits prints at its own size. The measure is the body's
// narrowest layout (its box, not its scroll width, which a page without a doctype takes
// from the window), which the page's zoom on screen does not change. Runs in a world of
// its own, out of the reach of the page's scripts.
const QString FitScript = QStringLiteral(R"(
(function (printable) {
    var fit = document.getElementById('vm003-print-fit');
    if (fit)
        fit.remove();
    var body = document.body;
    if (!body || !document.head)
        return 1;
    var width = body.style.getPropertyValue('width');
    var priority = body.style.getPropertyPriority('width');
    body.style.setProperty('width', 'min-content', 'important');
    var margins = getComputedStyle(body);
    var needed = body.getBoundingClientRect().width + parseFloat(margins.marginLeft)
        + parseFloat(margins.marginRight);
    body.style.setProperty('width', width, priority);
    if (!(needed > printable))
        return 1;
    fit = document.createElement('style');
    fit.id = 'vm003-print-fit';
    fit.media = 'print';
    fit.textContent = 'html { zoom: ' + printable / needed + ' !important; }';
    document.head.appendChild(fit);
    return printable / needed;
})(%1)
)");

constexpr double CssPixelsPerPoint = 96.0 / 72.0;

// Runs the event loop until `loop` is told to quit, the renderer stops (a page whose
// renderer has stopped never answers) or time runs out.
void waitForEngine(QWebEnginePage& page, QEventLoop& loop)
{
    QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QTimer::singleShot(PrintTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void fitToPrintableWidth(QWebEnginePage& page, const QPageLayout& layout)
{
    const double printable = layout.paintRect(QPageLayout::Point).width() * CssPixelsPerPoint;
    runInPage(page, FitScript.arg(printable));
}

QByteArray enginePdf(QWebEnginePage& page, const QPageLayout& layout)
{
    fitToPrintableWidth(page, layout);
    QByteArray pdf;
    QEventLoop loop;
    page.printToPdf(
        [&](const QByteArray& printed) {
            pdf = printed;
            loop.quit();
        },
        layout);
    waitForEngine(page, loop);
    if (pdf.isEmpty())
        throw std::runtime_error("the browser engine printed nothing");
    return pdf;
}

}  // namespace

QVariant runInPage(QWebEnginePage& page, const QString& script)
{
    // The answer may come after the wait has given up: it must not outlive what it writes to.
    auto answer = std::make_shared<QVariant>();
    QEventLoop loop;
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld,
        [answer, done = QPointer<QEventLoop>(&loop)](const QVariant& value) {
            *answer = value;
            if (done)
                done->quit();
        });
    waitForEngine(page, loop);
    return *answer;
}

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
