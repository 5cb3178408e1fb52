#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/PdfDocument.h"

namespace vm::printserver {

/// Raster pages as a PDF, a picture a page at its own resolution: what PAPPL hands the
/// driver for jobs sent as PWG raster, Apple raster, JPEG or PNG.
class RasterPdf {
public:
    /// What a line of the raster holds.
    enum class Pixels { Black1, Gray8 };

    RasterPdf();
    ~RasterPdf();

    /// Starts a page of `width` x `height` pixels at `dotsPerInch`.
    void startPage(unsigned width, unsigned height, unsigned bytesPerLine, unsigned dotsPerInchX, unsigned dotsPerInchY,
        Pixels pixels);
    /// Line `y` (from 0 at the top) of the page; lines not given stay white.
    void line(unsigned y, const unsigned char* bytes);
    void endPage();

    /// The whole PDF; the object is spent.
    std::string finish();

    int pages() const { return static_cast<int>(m_kids.size()); }

private:
    std::string m_pdf;
    std::unique_ptr<platform::pdf::PdfDocument> m_document;
    int m_pagesObject = 0;
    std::vector<int> m_kids;
    std::string m_page;
    unsigned m_width = 0;
    unsigned m_height = 0;
    unsigned m_bytesPerLine = 0;
    double m_widthPoints = 0;
    double m_heightPoints = 0;
    Pixels m_pixels = Pixels::Black1;
};

}  // namespace vm::printserver
