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

// Each sheet as a picture, staged under a name of its own; the pictures take their
// final names, numbered as pdftoppm numbers them, only when the last is written, and
// are removed when the job ends before that.
class PngPages : public escp::PageDevice {
public:
    PngPages(std::filesystem::path prefix, int dotsPerInch)
        : m_prefix(std::move(prefix))
        , m_pixelsPerUnit(static_cast<double>(dotsPerInch) / escp::UnitsPerInch)
    { }

    ~PngPages() override
    {
        std::error_code ignored;
        for (const auto& file : m_staged)
            std::filesystem::remove(file, ignored);
    }

    void page(const escp::SheetPage& sheet) override
    {
        QImage picture(QSizeF(sheet.sheet.width * m_pixelsPerUnit, sheet.sheet.height * m_pixelsPerUnit).toSize(),
            QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const double scale = sheet.place.scale * m_pixelsPerUnit;
        paintPaperPage(painter, sheet.form,
            QRectF(sheet.place.x * m_pixelsPerUnit, sheet.place.y * m_pixelsPerUnit, sheet.form.width * scale,
                sheet.form.height * scale));
        painter.end();
        const auto file = numbered(m_prefix, static_cast<int>(m_staged.size()) + 1, 0, ".partial.png");
        m_staged.push_back(file);
        if (!picture.save(toQString(platform::fs::fromPath(file)), "PNG"))
            platform::fs::raiseAbout(automation::err::PathFileAccessError, file);
    }

    void finish() override
    {
        const int pages = static_cast<int>(m_staged.size());
        const int digits = static_cast<int>(std::to_string(pages).size());
        for (int page = 1; page <= pages; ++page) {
            const auto named = numbered(m_prefix, page, digits, ".png");
            std::error_code error;
            std::filesystem::rename(m_staged[static_cast<size_t>(page - 1)], named, error);
            if (error)
                platform::fs::raiseAbout(automation::err::PathFileAccessError, named);
        }
        m_staged.clear();
        m_pages = pages;
    }

    /// The pictures written, once finished.
    int pageCount() const { return m_pages; }

private:
    const std::filesystem::path m_prefix;
    const double m_pixelsPerUnit;
    std::vector<std::filesystem::path> m_staged;  // the pictures not yet under their names
    int m_pages = 0;
};

}  // namespace

int writePaperPngs(const std::filesystem::path& input, const std::filesystem::path& prefix,
    const escp::InterpreterOptions& printer, const escp::PaperOptions& paper, int dotsPerInch,
    const std::function<void(double)>& progress)
{
    PngPages pictures(prefix, dotsPerInch);
    escp::printPages({ input }, printer, paper, pictures, progress);
    return pictures.pageCount();
}

}  // namespace vm::frontend::qt
