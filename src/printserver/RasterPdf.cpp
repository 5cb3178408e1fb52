/*
 * Collects raster pages into an in-memory PDF. startPage sets a page's size and fills a white
 * buffer, and line copies rows into it. endPage turns the buffer into an image, a content stream
 * and a page object. finish then writes the page tree, catalog and info and hands back the bytes.
 * Each page needs a startPage before its endPage, and finish must come last because it moves the
 * output out.
 */
#include "printserver/RasterPdf.h"

#include <algorithm>
#include <cstring>

namespace vm::printserver {

using platform::pdf::appendNumber;
using platform::pdf::PdfDocument;

// The document writes through the callback into m_pdf. The page-tree object number is reserved
// first so each page can name its parent before finish writes the tree itself.
RasterPdf::RasterPdf()
    : m_document(std::make_unique<PdfDocument>([this](std::string_view bytes) { m_pdf.append(bytes); }))
    , m_pagesObject(m_document->reserve())
{ }

RasterPdf::~RasterPdf() = default;

void RasterPdf::startPage(
    unsigned width, unsigned height, unsigned bytesPerLine, unsigned dotsPerInchX, unsigned dotsPerInchY, Pixels pixels)
{
    m_width = width;
    m_height = height;
    m_bytesPerLine = bytesPerLine;
    m_pixels = pixels;
    // Page size in points is pixels times 72 over the resolution, e.g. 2480 pixels at 300 dpi
    // gives 595.2 points. A resolution of 0 is treated as 1.
    m_widthPoints = width * 72.0 / std::max(1u, dotsPerInchX);
    m_heightPoints = height * 72.0 / std::max(1u, dotsPerInchY);
    // White: no dot in black-1, full brightness in gray.
    m_page.assign(static_cast<size_t>(bytesPerLine) * height, pixels == Pixels::Black1 ? '\0' : '\xff');
}

void RasterPdf::line(unsigned y, const unsigned char* bytes)
{
    if (y < m_height)
        std::memcpy(m_page.data() + static_cast<size_t>(y) * m_bytesPerLine, bytes, m_bytesPerLine);
}

void RasterPdf::endPage()
{
    const int image = m_document->reserve();
    const bool black = m_pixels == Pixels::Black1;
    m_document->stream(image,
        "/Type /XObject /Subtype /Image /Width " + std::to_string(m_width) + " /Height " + std::to_string(m_height)
            + " /ColorSpace /DeviceGray /BitsPerComponent " + (black ? "1 /Decode [1 0]" : "8"),
        m_page);
    std::string size;
    appendNumber(size, m_widthPoints);
    size += ' ';
    appendNumber(size, m_heightPoints);
    // The cm matrix scales the unit-square image to the full MediaBox.
    std::string content = "q ";
    appendNumber(content, m_widthPoints);
    content += " 0 0 ";
    appendNumber(content, m_heightPoints);
    content += " 0 0 cm /Im Do Q\n";
    const int contents = m_document->reserve();
    m_document->stream(contents, "", content);
    const int page = m_document->reserve();
    m_document->object(page,
        "<< /Type /Page /Parent " + std::to_string(m_pagesObject) + " 0 R /MediaBox [0 0 " + size
            + "] /Resources << /XObject << /Im " + std::to_string(image) + " 0 R >> >> /Contents "
            + std::to_string(contents) + " 0 R >>");
    m_kids.push_back(page);
    m_page.clear();
    m_page.shrink_to_fit();
}

std::string RasterPdf::finish()
{
    std::string kids;
    for (const int kid : m_kids)
        kids += std::to_string(kid) + " 0 R ";
    m_document->object(
        m_pagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_kids.size()) + " >>");
    const int catalog = m_document->reserve();
    m_document->object(catalog, "<< /Type /Catalog /Pages " + std::to_string(m_pagesObject) + " 0 R >>");
    const int info = m_document->reserve();
    m_document->object(info, "<< /Creator (vm003 server) /Producer (vm003) >>");
    m_document->finish(catalog, info);
    return std::move(m_pdf);
}

}  // namespace vm::printserver
