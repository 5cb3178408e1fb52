/*
 * Tests overlayPages, pageRange and pageCount on PDFs built by hand. textPdf writes a minimal PDF
 * whose pages each show one text, and pageTexts extracts each page through pdftotext, so the tests
 * compare what a reader sees. Each body page must gain the text of the overlay page with the same
 * number, and body pages past the overlay's end are left untouched. A range must give its pages in
 * order, clipped at the document's end. PdfError is raised for ranges starting outside the
 * document or running backwards, and for input that is not a PDF.
 */
#include "platform/pdf/PdfOverlay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vm::platform::pdf {
namespace {

// A PDF of one A4 page per text, each showing its text in Helvetica at (x, y) points.
std::string textPdf(const std::vector<std::string>& texts, int x, int y)
{
    // Object 1 is the catalog and object 2 the page tree, filled in once the kids are known. Page
    // i is object 3 + 2i with its content at 4 + 2i, and the shared font comes last at 3 + 2n.
    // With three texts: pages 3, 5, 7, contents 4, 6, 8, font 9.
    std::vector<std::string> objects { "<< /Type /Catalog /Pages 2 0 R >>", "" };
    std::string kids;
    const std::string font = std::to_string(3 + 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string page = std::to_string(3 + 2 * i);
        const std::string content = std::to_string(4 + 2 * i);
        kids += page + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + content
            + " 0 R /Resources << /Font << /F1 " + font + " 0 R >> >> >>");
        // The text goes into a literal string unescaped, so texts must not contain parentheses or
        // backslashes.
        const std::string stream
            = "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + texts[i] + ") Tj ET";
        // Length counts only the stream body, not the newlines around it.
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(texts.size()) + " >>";
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");

    std::string pdf = "%PDF-1.4\n";
    // Each object's byte offset is recorded before it is appended, for the cross-reference table.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 is the free-list head, so the count is the number of objects plus one.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // Each entry is exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, a
        // space, n, a space and a newline. The 21st byte holds snprintf's terminator.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // startxref gives the byte offset of the xref keyword recorded above.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The text of each page as pdftotext reads it, or the reason it could not.
std::vector<std::string> pageTexts(const std::string& pdf, int pages)
{
    const auto file = std::filesystem::temp_directory_path() / ("overlay-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(file, std::ios::binary) << pdf;
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) {
        // -f and -l limit extraction to one page. 2>&1 puts any error into the text, so it shows
        // up in the failure message.
        const std::string command = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '"
            + file.string() + "' - 2>&1";
        std::string text;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                text.append(buffer, n);
            ::pclose(pipe);
        }
        texts.push_back(text);
    }
    std::filesystem::remove(file);
    return texts;
}

TEST(PdfOverlayTest, EachPageGetsItsOwnOverlayPageAndKeepsItsText)
{
    // Body text sits at y 400 and bands at y 30, so the two never overlap on a page.
    const std::string body = textPdf({ "First body", "Second body", "Third body" }, 72, 400);
    const std::string bands = textPdf({ "Page 1 of 3", "Page 2 of 3", "Page 3 of 3" }, 72, 30);

    const std::string joined = overlayPages(body, bands);

    ASSERT_EQ(pageCount(joined), 3);
    const auto texts = pageTexts(joined, 3);
    const char* bodies[] = { "First body", "Second body", "Third body" };
    for (int page = 0; page < 3; ++page) {
        EXPECT_NE(texts[page].find(bodies[page]), std::string::npos) << texts[page];
        EXPECT_NE(texts[page].find("Page " + std::to_string(page + 1) + " of 3"), std::string::npos) << texts[page];
    }
}

TEST(PdfOverlayTest, PagesBeyondTheOverlayAreLeftAsTheyWere)
{
    // There are two body pages but only one overlay page, so page 2 must come through without the
    // band.
    const std::string joined = overlayPages(textPdf({ "One", "Two" }, 72, 400), textPdf({ "Band" }, 72, 30));

    const auto texts = pageTexts(joined, 2);
    EXPECT_NE(texts[0].find("Band"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("Two"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[1].find("Band"), std::string::npos) << texts[1];
}

TEST(PdfOverlayTest, APageRangeKeepsItsPagesInOrder)
{
    struct Case {
        int first;
        int last;
        std::vector<std::string> texts;
    };
    // 3 to 99 shows that a last page past the end is clipped to page 4.
    const Case cases[] = {
        { 2, 3, { "Two", "Three" } },
        { 1, 1, { "One" } },
        { 3, 99, { "Three", "Four" } },
        { 1, 4, { "One", "Two", "Three", "Four" } },
    };
    const std::string document = textPdf({ "One", "Two", "Three", "Four" }, 72, 400);
    for (const auto& c : cases) {
        const std::string chosen = pageRange(document, c.first, c.last);
        ASSERT_EQ(pageCount(chosen), static_cast<int>(c.texts.size())) << c.first << "-" << c.last;
        const auto texts = pageTexts(chosen, pageCount(chosen));
        for (size_t page = 0; page < texts.size(); ++page)
            EXPECT_EQ(texts[page].substr(0, texts[page].find('\n')), c.texts[page]) << c.first << "-" << c.last;
    }
    // Each of these is refused: a first page of 0, a start past the four pages, and a range that
    // runs backwards.
    for (const auto& [first, last] : { std::pair { 0, 2 }, std::pair { 5, 6 }, std::pair { 3, 2 } })
        EXPECT_THROW(pageRange(document, first, last), PdfError) << first << "-" << last;
}

TEST(PdfOverlayTest, ADocumentThatIsNoPdfIsRefused)
{
    const std::string good = textPdf({ "One" }, 72, 400);
    // Refused inputs: a body that is not a PDF, an empty overlay, and a header with nothing after
    // it.
    EXPECT_THROW(overlayPages("not a pdf", good), PdfError);
    EXPECT_THROW(overlayPages(good, ""), PdfError);
    EXPECT_THROW(pageCount("%PDF-1.4 truncated"), PdfError);
}

}  // namespace
}  // namespace vm::platform::pdf
