#include "frontend/qt/BrowserPrinting.h"

#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "browser/HeaderFooter.h"
#include "frontend/qt/QtText.h"

namespace vm::frontend::qt {

namespace {

// One header or footer line in its band: left, centre and right parts.
void drawBand(QPainter& painter, const QRectF& band, const browser::HeaderFooterText& text)
{
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, toQString(text.left));
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, toQString(text.centre));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, toQString(text.right));
}

// The pages write their breaks as empty "page-break-after:always" paragraphs, mostly
// between tables, but Qt's layout honours a block's break-after only when a block follows
// in the same frame: before a table the break is lost. So the break moves onto whatever
// follows the paragraph, as a break-before, which Qt honours for blocks and tables alike;
// keeping both would leave an empty page between two blocks.
void moveBreaksAfterToWhatFollows(QTextFrame::iterator item)
{
    QTextBlock breaking;  // the previous block, when it breaks the page after itself
    for (; !item.atEnd(); ++item) {
        QTextFrame* frame = item.currentFrame();
        if (breaking.isValid()) {
            QTextBlockFormat before = breaking.blockFormat();
            before.setPageBreakPolicy(before.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
            QTextCursor(breaking).setBlockFormat(before);
            if (frame) {
                QTextFrameFormat format = frame->frameFormat();
                format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
                frame->setFrameFormat(format);
            } else {
                QTextBlockFormat format = item.currentBlock().blockFormat();
                format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(item.currentBlock()).setBlockFormat(format);
            }
        }
        breaking = QTextBlock();
        if (const auto* table = qobject_cast<QTextTable*>(frame)) {
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    if (cell.row() == row && cell.column() == column)  // a spanned cell once
                        moveBreaksAfterToWhatFollows(cell.begin());
                }
        } else if (frame) {
            moveBreaksAfterToWhatFollows(frame->begin());
        } else if (item.currentBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) {
            breaking = item.currentBlock();
        }
    }
}

}  // namespace

bool printDocument(const QTextDocument& document, QPrinter& printer, const platform::store::PageSetup& setup,
    const PrintedPageSource& source)
{
    printer.setFullPage(true);
    QPainter painter(&printer);
    if (!painter.isActive())
        return false;
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRectF body(paper.left() + setup.marginLeftInches * dpiX, paper.top() + setup.marginTopInches * dpiY,
        paper.width() - (setup.marginLeftInches + setup.marginRightInches) * dpiX,
        paper.height() - (setup.marginTopInches + setup.marginBottomInches) * dpiY);
    if (body.width() <= 0 || body.height() <= 0)
        return false;

    // Laid out again in the printer's resolution, cut into pages of the body's height.
    std::unique_ptr<QTextDocument> pages(document.clone());
    moveBreaksAfterToWhatFollows(pages->rootFrame()->begin());
    pages->documentLayout()->setPaintDevice(&printer);
    pages->setPageSize(body.size());
    QTextFrameFormat frame = pages->rootFrame()->frameFormat();
    frame.setMargin(0);
    pages->rootFrame()->setFrameFormat(frame);

    browser::PageContext context;
    context.windowTitle = toU16(source.title);
    context.url = toU16(source.url);
    const QDateTime now = QDateTime::currentDateTime();
    context.shortDate = toU16(QLocale().toString(now.date(), QLocale::ShortFormat));
    context.longDate = toU16(QLocale().toString(now.date(), QLocale::LongFormat));
    context.time = toU16(QLocale().toString(now.time(), QLocale::ShortFormat));
    context.time24 = toU16(now.time().toString(QStringLiteral("HH:mm:ss")));
    context.pageCount = pages->pageCount();

    QFont bandFont(QStringLiteral("Liberation Sans"), 9);
    bandFont = QFont(bandFont, &printer);
    const QRectF headerBand(body.left(), paper.top(), body.width(), body.top() - paper.top());
    const QRectF footerBand(body.left(), body.bottom(), body.width(), paper.bottom() - body.bottom());
    for (int page = 0; page < context.pageCount; ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        painter.translate(body.left(), body.top() - page * body.height());
        const QRectF shown(0, page * body.height(), body.width(), body.height());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext paint;
        paint.clip = shown;
        paint.palette.setColor(QPalette::Text, Qt::black);
        pages->documentLayout()->draw(&painter, paint);
        painter.restore();

        context.page = page + 1;
        painter.setFont(bandFont);
        painter.setPen(Qt::black);
        drawBand(painter, headerBand, browser::expandHeaderFooter(setup.header, context));
        drawBand(painter, footerBand, browser::expandHeaderFooter(setup.footer, context));
    }
    return true;
}

}  // namespace vm::frontend::qt
