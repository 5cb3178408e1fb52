#include <gtest/gtest.h>

#include <string>

#include "sticker/StickerFile.h"

namespace vm::sticker {
namespace {

// Two lines «AB» and «CDEFG», field length 4, gap 2, three across, two rows, one
// spacer pair, two lines per sticker, normal style.
StickerLayout example()
{
    StickerLayout layout;
    layout.texts = { u"AB", u"CDEFG", u"unused", u"", u"" };
    layout.fieldLength = 4;
    layout.gap = 2;
    layout.across = 3;
    layout.rows = 2;
    layout.spacerPairs = 1;
    layout.fieldCount = 2;
    layout.style = PrintStyle::Normal;
    return layout;
}

TEST(StickerFile, LaysOutStickersByteForByte)
{
    const std::string ab = "AB    AB    AB    \r\n";
    const std::string cdef = "CDEF  CDEF  CDEF  \r\n";
    struct Case {
        const char* what;
        void (*change)(StickerLayout&);
        std::string bytes;
    };
    const Case cases[] = {
        { "the two-row example", [](StickerLayout&) {}, ab + cdef + "\r\n\r\n" + ab + cdef + "\f\r\n" },
        { "condensed style opens with SI and ends with DC2 FF",
            [](StickerLayout& l) { l.style = PrintStyle::Condensed; },
            "\x0F" + ab + cdef + "\r\n\r\n" + ab + cdef + "\x12\f\r\n" },
        { "one row writes no spacer", [](StickerLayout& l) { l.rows = 1; }, ab + cdef + "\f\r\n" },
        { "no spacer pairs still leave one empty line", [](StickerLayout& l) { l.spacerPairs = 0; },
            ab + cdef + "\r\n" + ab + cdef + "\f\r\n" },
        { "three spacer pairs", [](StickerLayout& l) { l.spacerPairs = 3; },
            ab + cdef + "\r\n\r\n\r\n\r\n" + ab + cdef + "\f\r\n" },
        { "field length 0 leaves only the gaps", [](StickerLayout& l) { l.fieldLength = 0; },
            "      \r\n      \r\n\r\n\r\n      \r\n      \r\n\f\r\n" },
        { "Col 0 leaves only the line ends", [](StickerLayout& l) { l.across = 0; }, "\r\n\r\n\r\n\r\n\r\n\r\n\f\r\n" },
        { "no rows leave the end line alone", [](StickerLayout& l) { l.rows = 0; }, "\f\r\n" },
        { "negative rows as none", [](StickerLayout& l) { l.rows = -3; }, "\f\r\n" },
        { "one line per sticker", [](StickerLayout& l) { l.fieldCount = 1; }, ab + "\r\n\r\n" + ab + "\f\r\n" },
        { "lines are trimmed before they are fitted",
            [](StickerLayout& l) {
                l.texts[0] = u"  X ";
                l.rows = 1;
                l.fieldCount = 1;
                l.gap = 0;
            },
            "X   X   X   \r\n\f\r\n" },
        { "all five lines in the code page, one byte each",
            [](StickerLayout& l) {
                l.texts = { u"1", u"2", u"3", u"4", u"\u00E9\u20AC" };
                l.rows = 1;
                l.across = 1;
                l.gap = 1;
                l.fieldLength = 2;
                l.fieldCount = 5;
            },
            "1  \r\n2  \r\n3  \r\n4  \r\n\xE9\x80 \r\n\f\r\n" },
    };
    for (const auto& c : cases) {
        StickerLayout layout = example();
        c.change(layout);
        EXPECT_EQ(stickerFileBytes(layout), c.bytes) << c.what;
    }
}

TEST(StickerFile, HandsOutOneLineAtATime)
{
    StickerLayout layout = example();
    layout.style = PrintStyle::Condensed;
    std::vector<std::u16string> lines;
    writeStickerText(layout, [&](std::u16string_view line) { lines.emplace_back(line); });
    const std::vector<std::u16string> expected = {
        u"\x0F"
        u"AB    AB    AB    \r\n",
        u"CDEF  CDEF  CDEF  \r\n",
        u"\r\n\r\n",
        u"AB    AB    AB    \r\n",
        u"CDEF  CDEF  CDEF  \r\n",
        u"\x12\f\r\n",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace vm::sticker
