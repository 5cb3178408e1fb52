#include "escp/Interpreter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vm::escp {
namespace {

using namespace std::string_literals;

const std::string ESC = "\x1B";

Page onePage(const std::string& bytes, Pins pins = Pins::TwentyFour)
{
    std::vector<Page> pages;
    InterpreterOptions options;
    options.pins = pins;
    Interpreter interpreter(options, [&](Page&& page) { pages.push_back(std::move(page)); });
    interpreter.feed(bytes);
    interpreter.finish();
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? Page {} : pages[0];
}

// "A" defined on 24 pins: 2 columns of space, 3 of dots (a slanting stroke), 1 of space.
const std::string DefineA = ESC
    + "&\x00"
      "AA"
      "\x02\x03\x01"
      "\xFF\x00\x00"
      "\x00\xFF\x00"
      "\x00\x00\xFF"s;
// Its dots as a BitImage's rows: the first column in rows 0-7, the second 8-15, the third 16-23.
std::vector<uint8_t> shapeOfA()
{
    std::vector<uint8_t> rows;
    for (const uint8_t row : { 0x80, 0x40, 0x20 })
        rows.insert(rows.end(), 8, row);
    return rows;
}

TEST(DownloadedCharactersTest, TheDownloadedSetPrintsTheShapesWhereTheCharactersGo)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<BitImage> images;
        std::u16string text;  // printed from the ROM
        int32_t textX = -1;  // where that text starts
        Pins pins = Pins::TwentyFour;
    };
    const Case cases[] = {
        { "letter quality: 360 dots to the inch across", ESC + "x\x01" + DefineA + ESC + "%\x01" + "AA",
            { { 2, 0, 3, 24, 360, 180, shapeOfA() }, { 38, 0, 3, 24, 360, 180, shapeOfA() } }, u"" },
        { "draft, 12 columns or fewer: 120 dots to the inch", DefineA + ESC + "%\x01" + "A",
            { { 6, 0, 3, 24, 120, 180, shapeOfA() } }, u"" },
        { "without ESC %, the ROM's character", ESC + "x\x01" + DefineA + "A", {}, u"A", 0 },
        { "ESC % 0 goes back to the ROM", ESC + "x\x01" + DefineA + ESC + "%\x01" + "A" + ESC + "%\x00"s + "A",
            { { 2, 0, 3, 24, 360, 180, shapeOfA() } }, u"A", 36 },
        { "a character RAM does not hold prints nothing", ESC + "x\x01" + DefineA + ESC + "%\x01" + "ZA",
            { { 38, 0, 3, 24, 360, 180, shapeOfA() } }, u"" },
        { "after ESC : the ROM's characters are in RAM",
            ESC + "x\x01" + ESC + ":\x00\x00\x00"s + DefineA + ESC + "%\x01" + "ZA",
            { { 38, 0, 3, 24, 360, 180, shapeOfA() } }, u"Z", 0 },
        { "proportional: as wide as its columns and spaces",
            ESC + "x\x01" + ESC + ":\x00\x00\x00"s + DefineA + ESC + "%\x01" + ESC + "p\x01" + "AZ",
            { { 2, 0, 3, 24, 360, 180, shapeOfA() } }, u"Z", 6 },
        { "double width doubles the columns", ESC + "x\x01" + DefineA + ESC + "%\x01" + ESC + "W\x01" + "A",
            { { 4, 0, 3, 24, 180, 180, shapeOfA() } }, u"" },
        { "9 pins: eleven columns of eight dots, 120 by 72 to the inch",
            ESC
                + "&\x00"
                  "AA"
                  "\x8A"
                  "\x80\x40\x20\x10\x08\x04\x02\x01\x00\x00\x00"s
                + ESC + "%\x01" + "A",
            { { 0, 0, 11, 8, 120, 72,
                { 0x80, 0x00, 0x40, 0x00, 0x20, 0x00, 0x10, 0x00, 0x08, 0x00, 0x04, 0x00, 0x02, 0x00, 0x01, 0x00 } } },
            u"", -1, Pins::Nine },
    };
    for (const Case& c : cases) {
        const Page page = onePage(c.bytes, c.pins);
        EXPECT_EQ(page.images, c.images) << c.name;
        std::u16string text;
        for (const TextRun& run : page.runs)
            text += run.text;
        EXPECT_EQ(text, c.text) << c.name;
        if (!page.runs.empty()) {
            EXPECT_EQ(page.runs[0].x, c.textX) << c.name;
        }
    }
}

TEST(DownloadedCharactersTest, NoByteOfADefinitionReachesThePage)
{
    for (size_t cut = 1; cut < DefineA.size(); ++cut) {
        std::vector<Page> pages;
        Interpreter interpreter({}, [&](Page&& page) { pages.push_back(std::move(page)); });
        interpreter.feed("[" + DefineA.substr(0, cut));
        interpreter.feed(DefineA.substr(cut) + "]");
        interpreter.finish();
        ASSERT_EQ(pages.size(), 1u);
        std::u16string text;
        for (const TextRun& run : pages[0].runs)
            text += run.text;
        EXPECT_EQ(text, u"[]") << "cut at " << cut;
    }
}

}  // namespace
}  // namespace vm::escp
