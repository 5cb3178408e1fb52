#include "frontend/qt/PaperPdf.h"

#include <algorithm>
#include <clocale>
#include <langinfo.h>

#include <QPainter>
#include <QPdfWriter>

#include "automation/AutomationError.h"
#include "escp/InterpretFile.h"
#include "escp/PaperPdfWriter.h"
#include "frontend/qt/PaperPainter.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

namespace vm::frontend::qt {

namespace {

constexpr double PointsPerUnit = 72.0 / escp::UnitsPerInch;

QPageLayout layoutFor(const escp::Page& page, const PaperOptions& options)
{
    const QPageSize size
        = options.paper.value_or(QPageSize(QSizeF(page.width * PointsPerUnit, page.height * PointsPerUnit),
            QPageSize::Point, QString(), QPageSize::ExactMatch));
    return QPageLayout(size, options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

bool PaperOptions::wanted(int form) const
{
    if (pages.empty())
        return true;
    return std::any_of(
        pages.begin(), pages.end(), [form](const auto& range) { return form >= range.first && form <= range.second; });
}

QPageSize localePaper()
{
    std::setlocale(LC_PAPER, "");
    // glibc answers the paper's height in millimetres through the pointer's value.
    const auto height = reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    return QPageSize(height == 279 ? QPageSize::Letter : QPageSize::A4);
}

QRectF formPlace(const QSizeF& paper, const QSizeF& form, bool fit)
{
    double scale = 1;
    if (fit && form.width() > 0 && form.height() > 0)
        scale = std::min({ 1.0, paper.width() / form.width(), paper.height() / form.height() });
    const QSizeF placed = form * scale;
    return QRectF(QPointF((paper.width() - placed.width()) / 2, 0), placed);
}

int writePaperPdf(const std::filesystem::path& input, const std::filesystem::path& output,
    const escp::InterpreterOptions& printer, const PaperOptions& paper, const std::function<void(double)>& progress)
{
    platform::fs::AtomicFile file(output);
    QPdfWriter writer(toQString(platform::fs::fromPath(file.stagingPath())));
    writer.setResolution(escp::UnitsPerInch);
    writer.setCreator(QStringLiteral("vm003"));
    writer.setTitle(toQString(platform::fs::fromPath(input.filename())));
    QPainter painter;
    int pages = 0;
    int forms = 0;
    const auto startPage = [&](const QPageLayout& layout) {
        writer.setPageLayout(layout);
        if (pages == 0) {
            if (!painter.begin(&writer))
                platform::fs::raiseAbout(automation::err::PathFileAccessError, output);
        } else {
            writer.newPage();
        }
        ++pages;
    };
    escp::interpretFile(
        input, printer,
        [&](escp::Page&& page) {
            if (!paper.wanted(++forms))
                return;
            const QPageLayout layout = layoutFor(page, paper);
            startPage(layout);
            const QSizeF sheet = layout.fullRectPoints().size() / PointsPerUnit;
            paintPaperPage(painter, page, formPlace(sheet, QSizeF(page.width, page.height), paper.fit));
        },
        progress);
    const int written = pages;
    if (pages == 0) {  // a PDF has at least one page: a blank one, as a printer feeds for no data
        escp::Page blank;
        blank.width = printer.carriageWidth;
        blank.height = printer.formLength;
        startPage(layoutFor(blank, paper));
    }
    painter.end();
    file.commit();
    return written == 0 && forms == 0 ? 1 : written;
}

void installPaperPdfWriter()
{
    escp::setPaperPdfWriter([](const std::filesystem::path& input, const std::filesystem::path& pdf,
                                const escp::InterpreterOptions& printer) {
        PaperOptions paper;
        paper.paper = localePaper();
        return writePaperPdf(input, pdf, printer, paper);
    });
}

}  // namespace vm::frontend::qt
