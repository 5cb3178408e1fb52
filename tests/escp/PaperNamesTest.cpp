/*
 * Tests the parsers for option text: paper names and sizes, page-range lists, offsets and scales,
 * copy captions and caption places. Each parser gives an empty optional for text it refuses, and
 * the cases probe bounds, malformed numbers and overlong input. The last test checks captionRun,
 * which sets a caption in form units so that it lands at a fixed spot on the sheet after the
 * form's placement.
 */
#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "escp/PageRanges.h"
#include "escp/Paper.h"

namespace vm::escp {
namespace {

TEST(PaperNames, SizesAreReadWithTheirUnits)
{
    const std::string digits309(309, '9');
    struct Case {
        std::string name;
        bool known;
        double width, height;  // in 1/360 inch
    };
    // A size is width x height with an in or mm suffix in either case. Both sides must be positive
    // and are capped at 2000 mm, and a decimal point needs digits on both sides.
    const Case cases[] = {
        { "A4", true, 210 / 25.4 * 360, 297 / 25.4 * 360 },
        { "letter", true, 8.5 * 360, 11 * 360 },
        { "Legal", true, 8.5 * 360, 14 * 360 },
        { "8.5x12in", true, 8.5 * 360, 12 * 360 },
        { "210X305MM", true, 210 / 25.4 * 360, 305 / 25.4 * 360 },
        { "2000x2000mm", true, 2000 / 25.4 * 360, 2000 / 25.4 * 360 },
        { "2001x10mm", false, 0, 0 },
        { "0x10in", false, 0, 0 },
        { "8.x11in", false, 0, 0 },
        { ".5x11in", false, 0, 0 },
        { "8.5x11", false, 0, 0 },
        { "8.5y11in", false, 0, 0 },
        { "8.5x11x12in", false, 0, 0 },
        { "-8x11in", false, 0, 0 },
        { "in", false, 0, 0 },
        { "", false, 0, 0 },
        // A 309-digit size aborted the program (std::stod out of range).
        { digits309 + "x11in", false, 0, 0 },
        { "8.5x" + digits309 + "mm", false, 0, 0 },
    };
    for (const auto& c : cases) {
        const auto size = paperNamed(c.name);
        ASSERT_EQ(size.has_value(), c.known) << c.name;
        if (size) {
            EXPECT_NEAR(size->width, c.width, 1e-6) << c.name;
            EXPECT_NEAR(size->height, c.height, 1e-6) << c.name;
        }
    }
}

TEST(PageRanges, ListsOfPagesAreReadWithoutRecursion)
{
    using Ranges = std::vector<std::pair<int, int>>;
    // thousands lists 201 single pages, which must be accepted; fiftyThousand is about 50000
    // characters and must be refused.
    std::string thousands;
    for (int page = 1; page <= 200; ++page)
        thousands += std::to_string(page) + ",";
    thousands += "201";
    std::string fiftyThousand;
    while (fiftyThousand.size() < 50000)
        fiftyThousand += "1,";
    fiftyThousand += "1";
    struct Case {
        std::string text;
        std::optional<Ranges> ranges;
    };
    // An open end means INT_MAX and an open start means 1. Spaces around items are allowed.
    // 999999999 is the largest page. Reversed ranges, page 0, empty items and a second dash are
    // refused. MaxPageRangesLength counts trailing spaces too.
    const Case cases[] = {
        { "1-3,5,8-", Ranges { { 1, 3 }, { 5, 5 }, { 8, INT_MAX } } },
        { " 2 - 4 , 7 ", Ranges { { 2, 4 }, { 7, 7 } } },
        { "-3", Ranges { { 1, 3 } } },
        { "999999999", Ranges { { 999999999, 999999999 } } },
        { "1000000000", std::nullopt },
        { "3-1", std::nullopt },
        { "0", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "1,,2", std::nullopt },
        { "5 6", std::nullopt },
        { "1-2-3", std::nullopt },
        { "a", std::nullopt },
        { "1" + std::string(MaxPageRangesLength - 1, ' '), Ranges { { 1, 1 } } },
        { "1" + std::string(MaxPageRangesLength, ' '), std::nullopt },
        // 50,000 characters overflowed the stack in std::regex.
        { fiftyThousand, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePageRanges(c.text), c.ranges) << c.text.substr(0, 40);
    const auto many = parsePageRanges(thousands);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->size(), 201u);
}

}  // namespace
}  // namespace vm::escp

namespace vm::escp {
namespace {

TEST(AlignmentNames, OffsetsAndScalesAreReadWithTheirUnits)
{
    struct Case {
        std::string text;
        bool known;
        double x, y;  // in 1/360 inch
    };
    // Offsets are x,y in mm unless a part has its own unit; ±10 inch (3600 units) is accepted and
    // 10.1 inch refused.
    const Case cases[] = {
        { "3,-2", true, 3 / 25.4 * 360, -2 / 25.4 * 360 },
        { "3mm,-2mm", true, 3 / 25.4 * 360, -2 / 25.4 * 360 },
        { "0.1,0.25in", true, 36, 90 },
        { "-0.5in,+1in", true, -180, 360 },
        { "10in,-10in", true, 3600, -3600 },
        { "10.1in,0", false, 0, 0 },
        { "3", false, 0, 0 },
        { "3,", false, 0, 0 },
        { "a,b", false, 0, 0 },
        { "1,2,3", false, 0, 0 },
        { std::string(100, '1') + ",1", false, 0, 0 },
    };
    for (const auto& c : cases) {
        const auto offset = offsetNamed(c.text);
        ASSERT_EQ(offset.has_value(), c.known) << c.text;
        if (offset) {
            EXPECT_NEAR(offset->first, c.x, 1e-6) << c.text;
            EXPECT_NEAR(offset->second, c.y, 1e-6) << c.text;
        }
    }
    // Percent with or without the sign: 97.5 gives 0.975, 400 is accepted, and 9 and 401 are
    // refused; 0 here marks a refusal.
    const std::pair<std::string, double> scales[]
        = { { "97.5", 0.975 }, { "50%", 0.5 }, { "400", 4 }, { "9", 0 }, { "401", 0 }, { "x", 0 }, { "", 0 } };
    for (const auto& [text, factor] : scales) {
        const auto scale = scaleNamed(text);
        EXPECT_EQ(scale.has_value(), factor > 0) << text;
        if (scale) {
            EXPECT_DOUBLE_EQ(*scale, factor) << text;
        }
    }
}

TEST(AlignmentNames, CopySetsAreCaptionsOrGst)
{
    struct Case {
        std::string text;
        std::vector<std::u16string> captions;  // empty: refused
    };
    // gst in any case gives three fixed captions; other text is split on commas and trimmed, and
    // an empty piece or 81 characters is refused.
    const Case cases[] = {
        { "gst", { u"ORIGINAL FOR RECIPIENT", u"DUPLICATE FOR TRANSPORTER", u"TRIPLICATE FOR SUPPLIER" } },
        { "GST", { u"ORIGINAL FOR RECIPIENT", u"DUPLICATE FOR TRANSPORTER", u"TRIPLICATE FOR SUPPLIER" } },
        { "Original, Duplicate ,Triplicate", { u"Original", u"Duplicate", u"Triplicate" } },
        { "मूल प्रति", { u"मूल प्रति" } },
        { "A,,B", {} },
        { "", {} },
        { std::string(81, 'x'), {} },
    };
    for (const auto& c : cases) {
        const auto captions = copySetNamed(c.text);
        EXPECT_EQ(captions.value_or(std::vector<std::u16string> {}), c.captions) << c.text;
    }
    EXPECT_EQ(captionPlaceNamed("bottom-center"), CaptionPlace::BottomCentre);
    EXPECT_FALSE(captionPlaceNamed("middle"));
}

TEST(AlignmentNames, TheCaptionStaysOnTheSheetWhereverTheFormGoes)
{
    // A4, the form moved and halved: the caption still 0.2 inch in from the top right.
    const PaperSize sheet { 210 / 25.4 * 360, 297 / 25.4 * 360 };
    PaperOptions options;
    const Placement place { 100, 50, 0.5 };
    // The run is in form units; place.x + x × scale maps it to the sheet, where COPY's four
    // characters end 72 units from the right edge, 72 from the top.
    const TextRun run = captionRun(u"COPY", sheet, place, options);
    const double sheetX = place.x + run.x * place.scale;
    const double sheetY = place.y + run.y * place.scale;
    EXPECT_NEAR(sheetX + 4 * run.advance * place.scale, sheet.width - 72, 1.5);
    EXPECT_NEAR(sheetY, 72, 1.5);
    EXPECT_TRUE(run.style.bold);
    // With Fit::Printable and a 144-unit top margin, a TopLeft caption sits 72 in and drops to the
    // margin.
    options.fit = Fit::Printable;
    options.margins = { 0, 144, 0, 0 };
    options.captionPlace = CaptionPlace::TopLeft;
    const TextRun left = captionRun(u"COPY", sheet, { 0, 0, 1 }, options);
    EXPECT_EQ(left.x, 72);
    EXPECT_EQ(left.y, 144) << "below the printer's top margin";
}

}  // namespace
}  // namespace vm::escp
