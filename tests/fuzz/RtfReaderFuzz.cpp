// Rich text as the viewer loads it from a file or the clipboard: read, written back and
// read again. The writer promises that its output reads back to the same text and runs
// (sizes in whole half points, colours in 24 bits), so the second reading must agree.

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "richtext/Rtf.h"

namespace {

using namespace vm;
using richtext::Run;

// A size in whole half points, so that the plain format survives the writer unchanged.
const richtext::CharFormat plain { 0, false, false, 11 };

void checkRunsCover(const richtext::StyledText& styled)
{
    int32_t next = 0;
    for (const auto& run : styled.runs) {
        if (run.start != next || run.length <= 0)
            fuzz::fail("the runs do not cover the text in order");
        next += run.length;
    }
    if (next != static_cast<int32_t>(styled.text.size()))
        fuzz::fail("the runs do not cover the whole text");
}

// One format per unit: runs may be cut differently and still say the same.
std::vector<richtext::CharFormat> formatsPerUnit(const richtext::StyledText& styled)
{
    std::vector<richtext::CharFormat> formats;
    for (const auto& run : styled.runs) {
        richtext::CharFormat format = run.format;
        format.color &= 0xFFFFFF;
        formats.insert(formats.end(), static_cast<size_t>(run.length), format);
    }
    return formats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto first = richtext::readRtf(fuzz::bytesOf(data, size), plain);
    checkRunsCover(first);

    const std::string written = richtext::writeRtf(first.text, first.runs);
    const auto second = richtext::readRtf(written, plain);
    checkRunsCover(second);
    if (second.text != first.text)
        fuzz::fail("the written text reads back differently", written);
    if (formatsPerUnit(second) != formatsPerUnit(first))
        fuzz::fail("the written formats read back differently", written);
    return 0;
}
