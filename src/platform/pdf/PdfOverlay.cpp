#include "platform/pdf/PdfOverlay.h"

#include <algorithm>
#include <memory>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace vm::platform::pdf {

namespace {

std::unique_ptr<QPDF> read(std::string_view document, const char* description)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processMemoryFile(description, document.data(), document.size());
    } catch (const std::exception& error) {
        throw PdfError(std::string("the ") + description + " is not a readable PDF: " + error.what());
    }
    return pdf;
}

// Names `form` in the page's resources and returns the drawing that places it on the page.
std::string placed(QPDFPageObjectHelper& page, QPDFObjectHandle form)
{
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    int suffix = 0;
    const std::string name = resources.getUniqueResourceName("/Fx", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    return page.placeFormXObject(form, name, page.getTrimBox().getArrayAsRectangle());
}

// The overlay page as a form drawn over the whole of `page`, its own drawing kept apart
// from the page's (which may leave its graphics state changed).
void drawOnTop(QPDF& pdf, QPDFPageObjectHelper& page, QPDFPageObjectHelper& overlayPage)
{
    const std::string drawing = placed(page, pdf.copyForeignObject(overlayPage.getFormXObjectForPage()));
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\nq\n" + drawing + "\nQ\n"), false);
}

std::string written(QPDF& pdf)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
}

}  // namespace

int pageCount(std::string_view document)
{
    auto pdf = read(document, "document");
    return static_cast<int>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
}

std::string pageRange(std::string_view document, int first, int last)
{
    auto pdf = read(document, "document");
    QPDFPageDocumentHelper pages(*pdf);
    const auto all = pages.getAllPages();
    const int count = static_cast<int>(all.size());
    if (first < 1 || first > last || first > count)
        throw PdfError("the document has no page " + std::to_string(first) + " to " + std::to_string(last));
    try {
        for (int page = 1; page <= count; ++page) {
            if (page < first || page > last)
                pages.removePage(all[static_cast<size_t>(page - 1)]);
        }
        return written(*pdf);
    } catch (const std::exception& error) {
        throw PdfError(std::string("the pages could not be chosen: ") + error.what());
    }
}

std::string overlayPages(std::string_view document, std::string_view overlay)
{
    auto pdf = read(document, "document");
    auto top = read(overlay, "overlay");
    try {
        QPDFPageDocumentHelper pages(*pdf);
        pages.pushInheritedAttributesToPage();
        auto bodyPages = pages.getAllPages();
        auto overlayPages = QPDFPageDocumentHelper(*top).getAllPages();
        const size_t shared = std::min(bodyPages.size(), overlayPages.size());
        for (size_t i = 0; i < shared; ++i)
            drawOnTop(*pdf, bodyPages[i], overlayPages[i]);
        return written(*pdf);
    } catch (const std::exception& error) {
        throw PdfError(std::string("the pages could not be put together: ") + error.what());
    }
}

std::string underlayEveryPage(std::string_view document, std::string_view underlay)
{
    auto pdf = read(document, "document");
    auto under = read(underlay, "overlay");
    try {
        auto underPages = QPDFPageDocumentHelper(*under).getAllPages();
        if (underPages.empty())
            throw PdfError("the overlay has no page");
        QPDFPageDocumentHelper pages(*pdf);
        pages.pushInheritedAttributesToPage();
        // One copy of the form, shared by every page.
        const QPDFObjectHandle form = pdf->copyForeignObject(underPages.front().getFormXObjectForPage());
        for (auto& page : pages.getAllPages()) {
            const std::string drawing = placed(page, form);
            page.addPageContents(QPDFObjectHandle::newStream(pdf.get(), "q\n" + drawing + "\nQ\n"), true);
        }
        return written(*pdf);
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& error) {
        throw PdfError(std::string("the pages could not be put together: ") + error.what());
    }
}

}  // namespace vm::platform::pdf
