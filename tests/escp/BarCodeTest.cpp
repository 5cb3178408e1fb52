#include "escp/Interpreter.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vm::escp {
namespace {

using namespace std::string_literals;

std::vector<Page> interpret(const std::string& bytes, Pins pins = Pins::TwentyFour)
{
    std::vector<Page> pages;
    InterpreterOptions options;
    options.pins = pins;
    Interpreter interpreter(options, [&](Page&& page) { pages.push_back(std::move(page)); });
    interpreter.feed(bytes);
    interpreter.finish();
    return pages;
}

// ESC ( B with its length counted: symbology k, module m, space s, bar length v, flags c.
std::string barCode(int k, int m, int s, int v, int c, const std::string& data)
{
    const size_t n = 6 + data.size();
    std::string bytes = "\x1B(B"s + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8);
    for (const int value : { k, m, s, v & 0xFF, v >> 8, c })
        bytes += static_cast<char>(value);
    return bytes + data;
}

TEST(BarCodeTest, EachSymbologyLandsAtThePrintPositionWithItsSize)
{
    struct Case {
        const char* name;
        std::string bytes;
        Symbology symbology;
        const char* data;  // as a reader reads it, check digits included
        double left;  // of the bars, in 1/360 inch
        double width;
        double height;
        Pins pins = Pins::TwentyFour;
    };
    // Module 2/180 inch: 4 units; normal bars 90/180 inch: 180 units.
    const Case cases[] = {
        { "EAN-13, the printer adds the check digit", "AB" + barCode(0, 2, 0, 90, 1, "400638133393"), Symbology::Ean13,
            "4006381333931", 72 + 11 * 4, 95 * 4, 180 + 5 * 4 },
        { "EAN-13 with its own check digit", barCode(0, 3, 0, 90, 0, "4006381333931"), Symbology::Ean13,
            "4006381333931", 11 * 6, 95 * 6, 180 + 5 * 6 },
        { "EAN-8", barCode(1, 2, 0, 90, 1, "9638507"), Symbology::Ean8, "96385074", 7 * 4, 67 * 4, 180 + 5 * 4 },
        { "UPC-A", barCode(3, 2, 0, 90, 1, "03600029145"), Symbology::UpcA, "036000291452", 9 * 4, 95 * 4,
            180 + 5 * 4 },
        { "UPC-E from the UPC-A number", barCode(4, 2, 0, 90, 0, "042100005264"), Symbology::UpcE, "04252614", 9 * 4,
            51 * 4, 180 + 5 * 4 },
        { "UPC-E in its short form", barCode(4, 2, 0, 90, 1, "0425261"), Symbology::UpcE, "04252614", 9 * 4, 51 * 4,
            180 + 5 * 4 },
        { "Interleaved 2 of 5 with a check digit", barCode(2, 2, 0, 90, 1, "1234567"), Symbology::Interleaved2Of5,
            "12345670", 0, 81 * 4, 180 },
        { "Code 39 with its check character", barCode(5, 2, 0, 90, 1, "ABC"), Symbology::Code39, "ABCX", 0, 77 * 4,
            180 },
        { "Code 128 changing from set B to set C",
            barCode(6, 2, 0, 90, 0,
                "BHi\x1C"
                "1234"),
            Symbology::Code128, "Hi1234", 0, 90 * 4, 180 },
        { "POSTNET ignores the module and the bar length", barCode(7, 5, 0, 400, 1, "12345"), Symbology::Postnet,
            "123455", 0, 63 * 360.0 / 44, 45 },
        { "a wider space adds to each of EAN-13's 29 spaces", barCode(0, 2, 2, 90, 1, "400638133393"), Symbology::Ean13,
            "4006381333931", 11 * 4, 95 * 4 + 29 * 2, 180 + 5 * 4 },
        { "a bar length under 45/180 inch is 45/180 inch", barCode(5, 2, 0, 10, 0, "A"), Symbology::Code39, "A", 0, 0,
            90 },
        { "9 pins count in 1/120 and 1/72 inch", barCode(0, 2, 0, 36, 1, "400638133393"), Symbology::Ean13,
            "4006381333931", 11 * 6, 95 * 6, 180 + 5 * 6, Pins::Nine },
    };
    for (const Case& c : cases) {
        const auto pages = interpret(c.bytes, c.pins);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        ASSERT_EQ(pages[0].barCodes.size(), 1u) << c.name;
        const BarCode& code = pages[0].barCodes[0];
        EXPECT_EQ(code.symbology, c.symbology) << c.name;
        EXPECT_EQ(code.data, c.data) << c.name;
        EXPECT_NEAR(code.x, c.left, 0.01) << c.name;
        EXPECT_EQ(code.y, 0) << c.name;
        if (c.width > 0) {
            EXPECT_NEAR(code.width, c.width, 0.01) << c.name;
        }
        EXPECT_NEAR(code.height, c.height, 0.01) << c.name;
        for (const Bar& bar : code.bars) {
            EXPECT_GE(bar.x, code.x) << c.name;
            EXPECT_LE(bar.x + bar.width, code.x + code.width + 0.01) << c.name;
        }
    }
}

TEST(BarCodeTest, DataThePrinterCannotEncodePrintsNothing)
{
    const std::string cases[] = {
        barCode(0, 2, 0, 90, 0, "4006381333932"),  // a wrong check digit
        barCode(0, 2, 0, 90, 1, "40063813339"),  // one digit short
        barCode(1, 2, 0, 90, 1, "96385A7"),  // a letter in EAN-8
        barCode(4, 2, 0, 90, 1, "12345678901"),  // a UPC-A number with no UPC-E form
        barCode(5, 2, 0, 90, 0, "abc"),  // lower case in Code 39
        barCode(6, 2, 0, 90, 0, "Dxyz"),  // no code set first
        barCode(7, 2, 0, 90, 0, "123456"),  // a wrong POSTNET check digit
        barCode(0, 6, 0, 90, 1, "400638133393"),  // module width past 5
        barCode(8, 2, 0, 90, 1, "400638133393"),  // no such symbology
    };
    for (const std::string& bytes : cases) {
        const auto pages = interpret(bytes + "Z");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].barCodes.empty()) << bytes.substr(5);
        ASSERT_EQ(pages[0].runs.size(), 1u) << bytes.substr(5);
        EXPECT_EQ(pages[0].runs[0].text, u"Z") << "the data is not printed as text";
        EXPECT_EQ(pages[0].runs[0].x, 0);
    }
}

TEST(BarCodeTest, TheCharactersGoUnderTheBarsAndThePrintPositionPastThem)
{
    const auto pages = interpret(barCode(0, 2, 0, 90, 1, "400638133393") + "Z");
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    ASSERT_EQ(page.barCodes.size(), 1u);
    const BarCode& code = page.barCodes[0];
    std::u16string under;
    double right = code.x + code.width;
    for (const TextRun& run : page.runs) {
        if (run.text == u"Z") {
            EXPECT_GE(run.x, right) << "Z is printed after the bar code";
            EXPECT_EQ(run.y, 0);
            continue;
        }
        EXPECT_GE(run.y + run.height * 0.84, 180) << "the characters are under the normal bars";
        EXPECT_LE(run.y, code.y + code.height);
        under += run.text;
        right = std::max(right, double(run.x + run.advance * static_cast<int32_t>(run.text.size())));
    }
    EXPECT_EQ(under, u"4006381333931");

    const auto bare = interpret(barCode(0, 2, 0, 90, 3, "400638133393"));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_TRUE(bare[0].runs.empty()) << "bit 1 of the flags leaves the characters out";
    EXPECT_EQ(bare[0].barCodes.size(), 1u);
}

}  // namespace
}  // namespace vm::escp
