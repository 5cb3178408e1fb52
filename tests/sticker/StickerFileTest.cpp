#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "automation/AutomationError.h"
#include "platform/fs/Files.h"
#include "support/TempRoot.h"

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

// The size the window checks before writing is the size written.
TEST(StickerFile, TheSizeWorkedOutIsTheSizeWritten)
{
    std::vector<StickerLayout> layouts;
    for (const auto style : { PrintStyle::Normal, PrintStyle::Condensed })
        for (const int16_t rows : { -3, 0, 1, 7 })
            for (const uint8_t fields : { 1, 5 })
                for (const int32_t spacer : { 0, 4 }) {
                    StickerLayout layout = example();
                    layout.style = style;
                    layout.rows = rows;
                    layout.fieldCount = fields;
                    layout.spacerPairs = spacer;
                    layouts.push_back(layout);
                }
    for (const auto& layout : layouts)
        EXPECT_EQ(stickerFileSize(layout), stickerFileBytes(layout).size())
            << "rows " << layout.rows << ", fields " << int(layout.fieldCount) << ", spacer " << layout.spacerPairs;
}

// The print file was opened with O_TRUNC in the shared temporary folder and followed a
// link planted under its name.
TEST(StickerFile, ANamePlantedAsALinkOrFileIsNeverOpened)
{
    test::TempRoot root;
    const auto victim = root.path() / "victim.txt";
    platform::fs::writeBytesAtomically(victim, "precious");
    const auto link = root.path() / "link.prn";
    std::filesystem::create_symlink(victim, link);
    const auto taken = root.path() / "taken.prn";
    platform::fs::writeBytesAtomically(taken, "someone else's");
    for (const auto& path : { link, taken }) {
        try {
            writeStickerFile(path, example());
            ADD_FAILURE() << path << " was written";
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), 58) << path;
        }
    }
    EXPECT_EQ(platform::fs::readBytes(victim), "precious");
    EXPECT_EQ(platform::fs::readBytes(taken), "someone else's");

    const auto fresh = root.path() / "fresh.prn";
    writeStickerFile(fresh, example());
    EXPECT_EQ(platform::fs::readBytes(fresh), stickerFileBytes(example()));
    EXPECT_EQ(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A write that fails part way left the partial file behind. The process's file-size
// limit makes writes fail as a full disk would.
TEST(StickerFile, AFailedWriteLeavesNoPartOfTheFile)
{
    test::TempRoot root;
    const auto path = root.path() / "cut.prn";
    StickerLayout layout = example();
    layout.rows = 20000;
    ASSERT_GT(stickerFileSize(layout), 200'000u);

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100'000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    int number = 0;
    try {
        writeStickerFile(path, layout);
    } catch (const automation::AutomationError& error) {
        number = error.number();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(number, 0) << "the cut write was not reported";
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vm::sticker
