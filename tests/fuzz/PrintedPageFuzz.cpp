// Printer data of any kind through the whole printed page: the printer engine, the fonts
// and the PDF writer, on the paper and with the settings the first byte chooses. It must
// never crash, hang or leak, and what comes out is a whole PDF: it starts with the
// header, ends with the end-of-file marker, and has from one page to the page limit (a
// job beyond the limit is refused with an automation error instead).
//
// Input: the first byte chooses 9 or 24 pins (bit 0), landscape (bit 1), the paper (bits
// 2-3: the form's own size, A4, Letter, a narrow custom size) and fit (bit 4: auto, or inside
// a printer's margins); the other
// bytes are the printer data.

#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "escp/PaperPdf.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace vm::escp;

constexpr int PageLimit = 50;

PaperOptions paperFor(uint8_t choice)
{
    PaperOptions paper;
    paper.landscape = (choice & 2) != 0;
    const char* names[] = { nullptr, "a4", "letter", "3x2in" };
    if (const char* name = names[(choice >> 2) & 3])
        paper.paper = paperNamed(name);
    paper.fit = (choice & 16) ? Fit::Auto : Fit::Printable;
    paper.margins = { 60, 60, 60, 90 };
    paper.maxPages = PageLimit;
    return paper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    InterpreterOptions printer;
    printer.pins = (data[0] & 1) ? Pins::Nine : Pins::TwentyFour;
    const PaperOptions paper = paperFor(data[0]);
    const auto input = vm::fuzz::writeScratchFile("job.prn", vm::fuzz::bytesOf(data + 1, size - 1));
    std::string pdf;
    int pages = 0;
    try {
        pages = streamPaperPdf(
            { input }, [&](std::string_view bytes) { pdf.append(bytes); }, printer, paper);
    } catch (const vm::automation::AutomationError&) {
        return 0;  // more forms than the limit
    }
    if (pdf.rfind("%PDF-", 0) != 0 || pdf.size() < 6 || pdf.compare(pdf.size() - 6, 6, "%%EOF\n") != 0)
        vm::fuzz::fail("the PDF is not whole");
    if (pages < 1 || pages > PageLimit)
        vm::fuzz::fail("the page count is out of range", std::to_string(pages));
    return 0;
}
