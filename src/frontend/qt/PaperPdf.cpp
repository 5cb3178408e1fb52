#include "frontend/qt/PaperPdf.h"

#include <algorithm>
#include <clocale>
#include <langinfo.h>
#include <unistd.h>

#include <QPainter>
#include <QPdfWriter>

#include "automation/AutomationError.h"
#include "frontend/qt/PaperPainter.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

namespace vm::frontend::qt {

namespace {

constexpr double PointsPerUnit = 72.0 / escp::UnitsPerInch;
constexpr size_t ChunkBytes = 1 << 20;

QPageLayout layoutFor(const escp::Page& page, const PaperOptions& options)
{
    const QPageSize size
        = options.paper.value_or(QPageSize(QSizeF(page.width * PointsPerUnit, page.height * PointsPerUnit),
            QPageSize::Point, QString(), QPageSize::ExactMatch));
    return QPageLayout(size, options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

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
    const int fd = platform::fs::openForReading(input);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    const auto total = static_cast<double>(std::max<std::uintmax_t>(1, std::filesystem::file_size(input)));

    platform::fs::AtomicFile file(output);
    QPdfWriter writer(toQString(platform::fs::fromPath(file.stagingPath())));
    writer.setResolution(escp::UnitsPerInch);
    writer.setCreator(QStringLiteral("vm003"));
    writer.setTitle(toQString(platform::fs::fromPath(input.filename())));
    QPainter painter;
    int pages = 0;
    escp::Interpreter interpreter(printer, [&](escp::Page&& page) {
        const QPageLayout layout = layoutFor(page, paper);
        if (pages == 0) {
            writer.setPageLayout(layout);
            if (!painter.begin(&writer))
                platform::fs::raiseAbout(automation::err::PathFileAccessError, output);
        } else {
            writer.setPageLayout(layout);
            writer.newPage();
        }
        const QSizeF sheet = layout.fullRectPoints().size() / PointsPerUnit;
        paintPaperPage(painter, page, formPlace(sheet, QSizeF(page.width, page.height), paper.fit));
        ++pages;
    });
    std::string chunk(ChunkBytes, '\0');
    double read = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0)
            platform::fs::raiseAbout(automation::err::DeviceIoError, input);
        if (got == 0)
            break;
        interpreter.feed(std::string_view(chunk.data(), static_cast<size_t>(got)));
        read += static_cast<double>(got);
        if (progress)
            progress(std::min(1.0, read / total));
    }
    interpreter.finish();
    if (pages == 0) {  // an empty input is one blank page, as a printer feeds one
        escp::Page blank;
        blank.width = printer.carriageWidth;
        blank.height = printer.formLength;
        writer.setPageLayout(layoutFor(blank, paper));
        if (!painter.begin(&writer))
            platform::fs::raiseAbout(automation::err::PathFileAccessError, output);
        pages = 1;
    }
    painter.end();
    file.commit();
    return pages;
}

}  // namespace vm::frontend::qt
