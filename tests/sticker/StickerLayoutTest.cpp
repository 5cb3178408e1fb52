#include <gtest/gtest.h>

#include "automation/Text.h"
#include "sticker/StickerLayout.h"
#include "sticker/StickerTexts.h"

namespace vm::sticker {
namespace {

StickerInput typical()
{
    StickerInput input;
    input.texts = { u"A", u"B", u"C", u"D", u"E" };
    input.space = u"3";
    input.col = u"6";
    input.row = u"12";
    input.blankLine = u"3";
    input.maxFieldLength = u"4";
    input.fieldCount = 2;
    input.style = PrintStyle::Condensed;
    return input;
}

TEST(StickerLayout, ReadsTheBoxesAsTheWindowConvertsThem)
{
    const LayoutReading reading = readLayout(typical());
    ASSERT_TRUE(reading.layout);
    const StickerLayout& layout = *reading.layout;
    EXPECT_EQ(layout.texts, typical().texts);
    EXPECT_EQ(layout.gap, 3);
    EXPECT_EQ(layout.across, 6);
    EXPECT_EQ(layout.rows, 12);
    EXPECT_EQ(layout.spacerPairs, 3);
    EXPECT_EQ(layout.fieldLength, 4);
    EXPECT_EQ(layout.fieldCount, 2);
    EXPECT_EQ(layout.style, PrintStyle::Condensed);
}

TEST(StickerLayout, ConvertsEachSettingItsOwnWay)
{
    struct Case {
        std::u16string StickerInput::*box;
        const char16_t* text;
        int StickerLayout::*field;  // for the int32 fields
        int expected;
    };
    // Space rounds to the nearest (halves to even); blank lines count whole steps of
    // their leading number; field length rounds its leading number.
    const Case cases[] = {
        { &StickerInput::space, u"2.5", &StickerLayout::gap, 2 },
        { &StickerInput::space, u" 7 ", &StickerLayout::gap, 7 },
        { &StickerInput::space, u"0", &StickerLayout::gap, 0 },
        { &StickerInput::space, u"32767", &StickerLayout::gap, 32767 },
        { &StickerInput::blankLine, u"2.5", &StickerLayout::spacerPairs, 2 },
        { &StickerInput::blankLine, u"0", &StickerLayout::spacerPairs, 0 },
        { &StickerInput::blankLine, u"", &StickerLayout::spacerPairs, 0 },
        { &StickerInput::blankLine, u"two", &StickerLayout::spacerPairs, 0 },
        { &StickerInput::blankLine, u"4 lines", &StickerLayout::spacerPairs, 4 },
        { &StickerInput::blankLine, u"-3", &StickerLayout::spacerPairs, 0 },
        { &StickerInput::blankLine, u"0.9", &StickerLayout::spacerPairs, 0 },
    };
    for (const auto& c : cases) {
        StickerInput input = typical();
        input.*c.box = c.text;
        const LayoutReading reading = readLayout(input);
        ASSERT_TRUE(reading.layout) << automation::toUtf8(c.text);
        EXPECT_EQ((*reading.layout).*c.field, c.expected) << automation::toUtf8(c.text);
    }

    struct SmallCase {
        std::u16string StickerInput::*box;
        const char16_t* text;
        int expected;
        int (*read)(const StickerLayout&);
    };
    auto fieldLength = [](const StickerLayout& l) { return int { l.fieldLength }; };
    auto across = [](const StickerLayout& l) { return int { l.across }; };
    auto rows = [](const StickerLayout& l) { return int { l.rows }; };
    const SmallCase smallCases[] = {
        { &StickerInput::maxFieldLength, u"4.5", 4, fieldLength },
        { &StickerInput::maxFieldLength, u"5.5", 6, fieldLength },
        { &StickerInput::maxFieldLength, u"7x", 7, fieldLength },
        { &StickerInput::maxFieldLength, u"", 0, fieldLength },
        { &StickerInput::maxFieldLength, u"255", 255, fieldLength },
        { &StickerInput::col, u"0", 0, across },
        { &StickerInput::col, u"255", 255, across },
        { &StickerInput::col, u"3.5", 4, across },
        { &StickerInput::row, u" 4", 4, rows },
        { &StickerInput::row, u"-2", -2, rows },
        { &StickerInput::row, u"32767", 32767, rows },
    };
    for (const auto& c : smallCases) {
        StickerInput input = typical();
        input.*c.box = c.text;
        const LayoutReading reading = readLayout(input);
        ASSERT_TRUE(reading.layout) << automation::toUtf8(c.text);
        EXPECT_EQ(c.read(*reading.layout), c.expected) << automation::toUtf8(c.text);
    }
}

TEST(StickerLayout, NamesTheSettingThatCannotBeUsed)
{
    struct Case {
        std::u16string StickerInput::*box;
        const char16_t* text;
        std::u16string_view problem;
    };
    const Case cases[] = {
        { &StickerInput::space, u"", texts::BadSpace },
        { &StickerInput::space, u"wide", texts::BadSpace },
        { &StickerInput::space, u"-1", texts::BadSpace },
        { &StickerInput::space, u"32768", texts::BadSpace },
        { &StickerInput::col, u"", texts::BadCol },
        { &StickerInput::col, u"six", texts::BadCol },
        { &StickerInput::col, u"256", texts::BadCol },
        { &StickerInput::col, u"-1", texts::BadCol },
        { &StickerInput::row, u"", texts::BadRow },
        { &StickerInput::row, u"12 rows", texts::BadRow },
        { &StickerInput::row, u"32768", texts::BadRow },
        { &StickerInput::row, u"-32769", texts::BadRow },
        { &StickerInput::blankLine, u"32768", texts::BadBlankLine },
        { &StickerInput::blankLine, u"1e400", texts::BadBlankLine },
        { &StickerInput::maxFieldLength, u"256", texts::BadFieldLength },
        { &StickerInput::maxFieldLength, u"-1", texts::BadFieldLength },
    };
    for (const auto& c : cases) {
        StickerInput input = typical();
        input.*c.box = c.text;
        const LayoutReading reading = readLayout(input);
        EXPECT_FALSE(reading.layout) << automation::toUtf8(c.text);
        EXPECT_EQ(reading.problem, c.problem) << automation::toUtf8(c.text);
    }
}

// Settings inside every box's limits once wrote until the disk was full.
TEST(StickerLayout, SettingsThatWouldFillTheDiskAreRefused)
{
    StickerInput input = typical();
    input.space = u"32767";
    input.col = u"255";
    input.row = u"32767";
    const LayoutReading reading = readLayout(input);
    EXPECT_FALSE(reading.layout);
    EXPECT_EQ(reading.problem, texts::TooLarge);

    input = typical();
    input.row = u"30000";
    EXPECT_TRUE(readLayout(input).layout) << "a long roll of small stickers is a real sheet";
}

}  // namespace
}  // namespace vm::sticker
