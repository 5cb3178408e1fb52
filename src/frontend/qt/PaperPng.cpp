#include "frontend/qt/PaperPng.h"

#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "automation/AutomationError.h"
#include "escp/FormLoop.h"
#include "frontend/qt/PaperPainter.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

namespace vm::frontend::qt {

namespace {

std::filesystem::path numbered(const std::filesystem::path& prefix, int page, int digits, const char* ending)
{
    std::string number = std::to_string(page);
    number.insert(0, static_cast<size_t>(std::max(0, digits - static_cast<int>(number.size()))), '0');
    return prefix.string() + "-" + number + ending;
}

// Removes the pictures written so far unless they were put in place.
struct Staged {
    std::vector<std::filesystem::path> files;
    bool kept = false;
    ~Staged()
    {
        if (kept)
            return;
        std::error_code ignored;
        for (const auto& file : files)
            std::filesystem::remove(file, ignored);
    }
};

}  // namespace

int writePaperPngs(const std::filesystem::path& input, const std::filesystem::path& prefix,
    const escp::InterpreterOptions& printer, const escp::PaperOptions& paper, int dotsPerInch,
    const std::function<void(double)>& progress)
{
    Staged staged;
    const auto writePage = [&](const escp::Page& page, std::u16string_view) {
        const escp::PaperSize sheet = escp::sheetFor(page, paper);
        const double pixelsPerUnit = static_cast<double>(dotsPerInch) / escp::UnitsPerInch;
        QImage picture(
            QSizeF(sheet.width * pixelsPerUnit, sheet.height * pixelsPerUnit).toSize(), QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const escp::Placement place = escp::formPlace(sheet, page, paper);
        const double scale = place.scale * pixelsPerUnit;
        paintPaperPage(painter, page,
            QRectF(place.x * pixelsPerUnit, place.y * pixelsPerUnit, page.width * scale, page.height * scale));
        painter.end();
        const auto file = numbered(prefix, static_cast<int>(staged.files.size()) + 1, 0, ".partial.png");
        staged.files.push_back(file);
        if (!picture.save(toQString(platform::fs::fromPath(file)), "PNG"))
            platform::fs::raiseAbout(automation::err::PathFileAccessError, file);
    };
    escp::printForms({ input }, printer, paper, writePage, progress);
    const int pages = static_cast<int>(staged.files.size());
    const int digits = static_cast<int>(std::to_string(pages).size());
    for (int page = 1; page <= pages; ++page) {
        std::error_code error;
        std::filesystem::rename(
            staged.files[static_cast<size_t>(page - 1)], numbered(prefix, page, digits, ".png"), error);
        if (error)
            platform::fs::raiseAbout(automation::err::PathFileAccessError, numbered(prefix, page, digits, ".png"));
    }
    staged.kept = true;
    return pages;
}

}  // namespace vm::frontend::qt
