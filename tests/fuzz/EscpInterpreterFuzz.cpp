// Printer data of any kind through the printer engine: it must never crash or hang, a
// command's bytes must never reach a page as text (no control character, C0 or C1, is
// printed), the data read in two pieces, cut anywhere, must give the same pages as read
// whole, and skimming the first piece must leave the same settings and place: the same
// forms, and the same pages on every form begun after the cut.
//
// Input: the first byte chooses 9 or 24 pins (its low bit) and where the data is cut (the
// rest, as a fraction of the data's length); the other bytes are the printer data.

#include <cstdlib>
#include <string_view>
#include <vector>

#include "escp/Interpreter.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace vm::escp;

std::vector<Page> pagesOf(std::string_view data, size_t cut, Pins pins)
{
    std::vector<Page> pages;
    InterpreterOptions options;
    options.pins = pins;
    Interpreter interpreter(options, [&](Page&& page) { pages.push_back(std::move(page)); });
    interpreter.feed(data.substr(0, cut));
    interpreter.feed(data.substr(cut));
    interpreter.finish();
    return pages;
}

// The first piece skimmed, the rest fed; `begun` is the number of forms complete at the cut.
std::vector<Page> skimmedThenFed(std::string_view data, size_t cut, Pins pins, size_t& begun)
{
    std::vector<Page> pages;
    InterpreterOptions options;
    options.pins = pins;
    Interpreter interpreter(options, [&](Page&& page) { pages.push_back(std::move(page)); });
    interpreter.skim(data.substr(0, cut));
    begun = pages.size();
    interpreter.feed(data.substr(cut));
    interpreter.finish();
    return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Pins pins = (data[0] & 1) ? Pins::Nine : Pins::TwentyFour;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = bytes.size() * (data[0] >> 1) / 127;
    const auto whole = pagesOf(bytes, bytes.size(), pins);
    const auto pieces = pagesOf(bytes, cut, pins);
    if (whole.size() != pieces.size())
        std::abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].runs != pieces[i].runs || whole[i].images != pieces[i].images)
            std::abort();
        for (const TextRun& run : whole[i].runs)
            for (char16_t unit : run.text)
                if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0))
                    std::abort();
    }
    size_t begun = 0;
    const auto skimmed = skimmedThenFed(bytes, cut, pins, begun);
    if (skimmed.size() != whole.size())
        std::abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (skimmed[i].width != whole[i].width || skimmed[i].height != whole[i].height)
            std::abort();
        if (i > begun && (skimmed[i].runs != whole[i].runs || skimmed[i].images != whole[i].images))
            std::abort();
    }
    return 0;
}
