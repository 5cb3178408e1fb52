/*
 * Checks renderJob, which turns a spooled file into a RenderedJob of PDF bytes, page count and
 * plain text, and pageText, which lays out one page's text runs as lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "printserver/JobRendering.h"
#include "support/TempRoot.h"

using namespace vm::printserver;

namespace {

std::filesystem::path written(const vm::test::TempRoot& root, const std::string& name, const std::string& bytes)
{
    const auto path = root.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

RenderSettings a4()
{
    RenderSettings settings;
    settings.paper.paper = vm::escp::paperNamed("a4");
    return settings;
}

}  // namespace

TEST(JobRendering, PrinterDataBecomesAPdfAndItsText)
{
    vm::test::TempRoot root;
    // Each escape byte ends its literal so that the following letter is not read as more hex
    // digits. The form feed splits the data into two pages. The text keeps the words but, per the
    // last check, no control bytes other than newline and form feed.
    const auto bill = written(root, "bill.prn",
        "\x1b"
        "E"
        "TAX INVOICE"
        "\x1b"
        "F"
        "      Bill No : 2026/1187\r\n"
        "Total\t4840.50\r\n\f"
        "TERMS\r\n");
    const RenderedJob job = renderJob(bill, a4());
    EXPECT_EQ(job.pages, 2);
    EXPECT_EQ(job.pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(job.text.find("TAX INVOICE"), std::string::npos) << job.text;
    EXPECT_NE(job.text.find("Bill No : 2026/1187"), std::string::npos) << job.text;
    EXPECT_NE(job.text.find("4840.50"), std::string::npos) << job.text;
    // The form feed stays in the text, directly before the next page's first line.
    EXPECT_NE(job.text.find("\fTERMS"), std::string::npos) << job.text;
    for (const char c : job.text)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\f') << int(c);
}

TEST(JobRendering, APdfIsPassedOnAsItCame)
{
    vm::test::TempRoot root;
    const std::string pdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
    const RenderedJob job = renderJob(written(root, "in.pdf", pdf), a4());
    EXPECT_EQ(job.pdf, pdf);
    // A PDF is not rendered, so its page count stays 0.
    EXPECT_EQ(job.pages, 0);
}

TEST(JobRendering, DataThatIsNotPrinterDataIsRefusedWithWhatItIs)
{
    vm::test::TempRoot root;
    struct Case {
        std::string bytes;
        const char* said;
    };
    // Explicit lengths keep each signature's exact bytes, and the trailing zeros pad the data. The
    // error must name the kind of data found.
    const Case cases[] = {
        { std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0'), "PNG" },
        { std::string("PK\x03\x04", 4) + std::string(200, '\0'), "archive" },
    };
    for (const auto& c : cases) {
        try {
            renderJob(written(root, "job.bin", c.bytes), a4());
            ADD_FAILURE() << c.said << " was rendered";
        } catch (const JobError& error) {
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
        }
    }
}

TEST(JobRendering, ALineIsPutTogetherLeftToRight)
{
    vm::escp::Page page;
    // The runs are added out of order. The two sharing the second coordinate join into one line,
    // sorted by the first coordinate with one space between them. The run with the larger second
    // coordinate becomes the next line, and non-ASCII text comes out as UTF-8.
    page.runs.push_back({ 360, 0, u"4840.50" });
    page.runs.push_back({ 0, 0, u"Total" });
    page.runs.push_back({ 0, 60, u"Rupees \u00bd" });
    EXPECT_EQ(pageText(page), "Total 4840.50\nRupees \u00bd\n");
}
