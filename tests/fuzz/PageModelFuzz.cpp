// A print file as the report window gets it: cut into pages at form feeds, each shown
// page rendered with the printer codes hidden and styled, and page ranges rendered as
// the export and Windows printing do.
//
// Input: one option byte (bits 0-1 the edition, bit 2 zoom, bit 3 render a range too),
// then the file's bytes. A file starting with "{\rtf" is loaded as the viewer loads it.

#include <algorithm>
#include <string>

#include "automation/AutomationError.h"
#include "fuzz/FuzzSupport.h"
#include "richtext/RichText.h"
#include "util/ControlCodes.h"
#include "viewer/PageModel.h"
#include "viewer/Rendering.h"

namespace {

using namespace vm;
using viewer::PageModel;

// Rendering is linear per pass; a bound keeps one input from rendering thousands of pages.
constexpr int32_t MaxRenderedPages = 32;

settings::Edition editionOf(uint8_t option)
{
    switch (option & 3) {
    case 1: return settings::Edition::Intermediate;
    case 2: return settings::Edition::First;
    default: return settings::Edition::Current;
    }
}

void checkPagesJoinToTheFile(const PageModel& pages, std::string_view bytes)
{
    const int32_t count = pages.pageCount();
    if (bytes.find('\f') == std::string_view::npos) {
        if (count != 1 || pages.pageBytes(0) != bytes || !pages.pageBytes(1).empty())
            fuzz::fail("a file without form feed is not one page and an empty piece");
        return;
    }
    std::string joined;
    for (int32_t i = 0; i <= count; ++i) {
        if (i > 0)
            joined += '\f';
        joined += pages.pageBytes(i);
    }
    if (joined != bytes || count != static_cast<int32_t>(std::count(bytes.begin(), bytes.end(), '\f')))
        fuzz::fail("the pages joined at form feeds are not the file");
}

// Rendering only hides and styles: the text stays, and the runs cover it in order.
void checkRendered(const richtext::RichText& view, const std::u16string& text)
{
    if (view.text() != text)
        fuzz::fail("rendering changed the text");
    int32_t next = 0;
    for (const auto& run : view.runs()) {
        if (run.start != next || run.length <= 0)
            fuzz::fail("the runs do not cover the text in order");
        next += run.length;
    }
    if (next != static_cast<int32_t>(text.size()))
        fuzz::fail("the runs do not cover the whole text");
}

void render(const std::u16string& text, const viewer::RenderOptions& options, bool range)
{
    static const util::DOSEFONTcHR codes;
    richtext::RichText view;
    view.setText(text);
    if (range)
        viewer::renderRange(view, codes, options);
    else
        viewer::RenderPage(view, codes, options);
    checkRendered(view, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t option = data[0];
    const std::string_view bytes = fuzz::bytesOf(data + 1, size - 1);

    const bool rtf = bytes.starts_with("{\\rtf");
    const PageModel pages
        = rtf ? PageModel::load(fuzz::writeScratchFile("page.prn", bytes)) : PageModel::fromBytes(std::string(bytes));
    if (!rtf)
        checkPagesJoinToTheFile(pages, bytes);

    viewer::RenderOptions options;
    options.edition = editionOf(option);
    options.zoomOn = (option & 4) != 0;
    const int32_t count = pages.pageCount();
    for (int32_t i = 0; i < std::min(count, MaxRenderedPages); ++i)
        render(pages.shownPageText(i), options, false);

    if (option & 8) {
        // A range one page beyond either end is refused as the page numbers a user types are.
        const int32_t first = static_cast<int32_t>(option >> 4) % (count + 2) - 1;
        const int32_t last = std::min(first + MaxRenderedPages - 1, count + 1);
        try {
            render(viewer::pageRangeText(pages, first, last), options, true);
            if (first < 0 || last > count)
                fuzz::fail("a range outside the pages was not refused");
        } catch (const automation::AutomationError& error) {
            if (error.number() != 9 || (first >= 0 && last <= count))
                fuzz::fail("a range of existing pages raised");
        }
    }
    return 0;
}
