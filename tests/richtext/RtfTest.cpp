/*
 * Tests the RTF writer and reader. Output of writeRtf fed back through readRtf must reproduce the
 * same text and runs. Documents from other writers must decode to the expected text and formats.
 * Malformed, huge or deeply nested input must still yield text without crashing. Every read starts
 * from plain, and run positions and lengths count UTF-16 units.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richtext/RichText.h"
#include "richtext/RichTextTestSupport.h"
#include "richtext/Rtf.h"

namespace vm::richtext {
namespace {

// The starting format of every read. Text with no formatting words compares equal to it, and the
// \b0 case shows it matches colour 0, size 11.25.
const CharFormat plain {};

CharFormat format(int32_t color, bool bold, bool underline, double size)
{
    return CharFormat { color, bold, underline, size };
}

TEST(Rtf, RoundTripKeepsTextAndRuns)
{
    struct Case {
        const char* name;
        std::u16string text;
        Runs runs;
    };
    // Sizes in whole half points come back exactly.
    const CharFormat body = format(0, false, false, 12);
    const Case cases[] = {
        { "sizes of the renderer", u"abcdefgh",
            { { 0, 1, format(16777215, false, false, 1) }, { 1, 2, format(8388736, false, false, 7) },
                { 3, 2, format(8388608, true, false, 20) }, { 5, 3, format(255, false, true, 29) } } },
        { "zoomed condensed size", u"xy", { { 0, 2, format(0, false, false, 9.5) } } },
        { "characters RTF escapes", u"a\\b{c}d\te", { { 0, 9, body } } },
        { "line ends", u"one\r\ntwo\rthree\nfour\r\n", { { 0, 21, body } } },
        { "control codes",
            std::u16string(u"\x1B\x45"
                           u"B\x0F"
                           u"c\x12\x0E\f\0z",
                10),
            { { 0, 10, body } } },
        { "code page and beyond", u"café €5 Жук", { { 0, 4, body }, { 4, 7, format(65280, true, true, 12) } } },
        { "empty", u"", {} },
        { "line end split between runs", u"a\r\nb", { { 0, 2, body }, { 2, 2, format(255, false, false, 11) } } },
    };
    for (const auto& c : cases) {
        const StyledText back = readRtf(writeRtf(c.text, c.runs), plain);
        EXPECT_EQ(back.text, c.text) << c.name;
        EXPECT_EQ(back.runs, c.runs) << c.name;
    }
}

TEST(Rtf, SizesAreWrittenInWholeHalfPointsRoundedHalfUp)
{
    struct Case {
        double size;
        const char* word;
        double readBack;
    };
    // Sizes are doubled to half points and rounded half up. 11.25 gives 22.5, written \fs23 and
    // read back as 11.5; 12.2 gives 24.4, written \fs24. For 0.1 the doubled 0.2 is written as
    // \fs1, not \fs0, and reads back as 0.5.
    const Case cases[] = {
        { 1, "\\fs2 ", 1 },
        { 7, "\\fs14 ", 7 },
        { 20, "\\fs40 ", 20 },
        { 29, "\\fs58 ", 29 },
        { 11.25, "\\fs23 ", 11.5 },
        { 9.25, "\\fs19 ", 9.5 },
        { 12.2, "\\fs24 ", 12 },
        { 0.1, "\\fs1 ", 0.5 },
    };
    for (const auto& c : cases) {
        const std::string rtf = writeRtf(u"x", { { 0, 1, format(0, false, false, c.size) } });
        EXPECT_NE(rtf.find(c.word), std::string::npos) << c.size << ": " << rtf;
        const auto back = readRtf(rtf, plain);
        ASSERT_EQ(back.runs.size(), 1U);
        EXPECT_EQ(back.runs[0].format.size, c.readBack) << c.size;
    }
}

TEST(Rtf, ReadsDocumentsOfOtherWriters)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::u16string text;
        Runs runs;
    };
    const Case cases[] = {
        { "tables and info skipped",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}{\\f1 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator W;}\\pard\\f0\\fs24 "
            "a{\\b b}\\cf1 c\\par}",
            u"abc\r\n",
            { { 0, 1, format(0, false, false, 12) }, { 1, 1, format(0, true, false, 12) },
                { 2, 3, format(255, false, false, 12) } } },
        { "plain resets", "{\\rtf1 {\\b\\ul x\\plain y}}", u"xy",
            { { 0, 1, format(0, true, true, 11.25) }, { 1, 1, plain } } },
        { "\\b0 \\ul0 \\ulnone", "{\\rtf1\\b\\ul a\\b0 b\\ul0 c\\ul d\\ulnone e}", u"abcde",
            { { 0, 1, format(0, true, true, 11.25) }, { 1, 1, format(0, false, true, 11.25) }, { 2, 1, plain },
                { 3, 1, format(0, false, true, 11.25) }, { 4, 1, plain } } },
        { "unicode with fallback", "{\\rtf1\\uc2 \\u1046??x\\u-10179?\\u-8704?}", u"\u0416x\U0001F600",
            { { 0, 4, plain } } },
        { "symbols", "{\\rtf1 a\\~b\\-c\\_d\\\\\\{\\}\\line e\\tab f}", u"a\u00A0bc-d\\{}\r\ne\tf",
            { { 0, 14, plain } } },
        { "binary data skipped", std::string("{\\rtf1 a\\bin3 {}\\b}"), u"ab", { { 0, 2, plain } } },
        { "colour 0 of a table without auto", "{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0 z}", u"z",
            { { 0, 1, format(16711680, false, false, 11.25) } } },
        { "unknown colour", "{\\rtf1\\cf7 z}", u"z", { { 0, 1, plain } } },
        { "raw line ends ignored", "{\\rtf1 a\r\nb\n}", u"ab", { { 0, 2, plain } } },
        { "escaped line end is a paragraph", "{\\rtf1 a\\\nb}", u"a\r\nb", { { 0, 4, plain } } },
        { "ignorable destination", "{\\rtf1 {\\*\\unknown {nested} text}x}", u"x", { { 0, 1, plain } } },
    };
    for (const auto& c : cases) {
        const auto back = readRtf(c.rtf, plain);
        EXPECT_EQ(back.text, c.text) << c.name << ": " << test::show(back.text);
        EXPECT_EQ(back.runs, c.runs) << c.name;
    }
}

TEST(Rtf, MalformedInputReadsWhatItCan)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::u16string text;
    };
    const Case cases[] = {
        { "truncated in a word", "{\\rtf1\\ansi ab\\pa", u"ab" },
        { "truncated in an escape", "{\\rtf1 ab\\'4", u"ab4" },
        { "truncated after a backslash", "{\\rtf1 ab\\", u"ab" },
        { "unclosed groups", "{\\rtf1 {{{ab", u"ab" },
        { "too many closing braces", "{\\rtf1 a}}}b}", u"ab" },
        { "bad hex digits", "{\\rtf1 a\\'zzb\\'4g}", u"azzb4g" },
        { "huge size", "{\\rtf1\\fs99999999999999999999 a}", u"a" },
        { "negative size", "{\\rtf1\\fs-7 a}", u"a" },
        { "huge unicode", "{\\rtf1\\u99999999999 a}", u"\uFFFF" },
        { "huge bin", "{\\rtf1 a\\bin999999999999 xyz}", u"a" },
        { "negative bin", "{\\rtf1 a\\bin-5 xyz}", u"axyz" },
        { "huge uc", "{\\rtf1\\uc99999 \\u65 abc}", u"A" },
        { "empty", "", u"" },
        { "no rtf header", "plain {text}", u"plain text" },
    };
    for (const auto& c : cases) {
        const auto back = readRtf(c.rtf, plain);
        EXPECT_EQ(back.text, c.text) << c.name << ": " << test::show(back.text);
    }
}

TEST(Rtf, HugeSizesAreCapped)
{
    // \fs99999999999 is capped at 1638 points, and \fs0 leaves b at the starting format's size, so
    // b reads as plain.
    const auto back = readRtf("{\\rtf1\\fs99999999999 a\\fs0 b}", plain);
    EXPECT_EQ(back.runs, (Runs { { 0, 1, format(0, false, false, 1638) }, { 1, 1, plain } }));
}

TEST(Rtf, DeepNestingAndBinaryGarbageDoNotCrash)
{
    struct Case {
        const char* name;
        std::string rtf;
    };
    // A fixed seed makes the random inputs the same on every run.
    std::mt19937 random(12345);
    std::string garbage = "{\\rtf1 ";
    for (int i = 0; i < 200000; ++i)
        garbage += static_cast<char>(random() & 0xFF);
    std::string symbols = "{\\rtf1 ";
    const char alphabet[] = "{}\\'*0123456789abfsuclrtpq-; ";
    for (int i = 0; i < 200000; ++i)
        symbols += alphabet[random() % (sizeof alphabet - 1)];
    const Case cases[] = {
        { "deep nesting", "{\\rtf1 " + std::string(300000, '{') + "\\b x" + std::string(300000, '}') + "y" },
        { "random bytes", garbage },
        { "random RTF symbols", symbols },
    };
    for (const auto& c : cases) {
        RichText view;
        view.loadRtf(c.rtf);
        // Whatever was read is a consistent model: runs cover the text exactly.
        int32_t covered = 0;
        for (const richtext::Run& run : view.runs()) {
            EXPECT_EQ(run.start, covered) << c.name;
            covered += run.length;
        }
        EXPECT_EQ(covered, static_cast<int32_t>(view.text().size())) << c.name;
        EXPECT_TRUE(view.toRtf().starts_with("{\\rtf1")) << c.name;
    }
}

TEST(Rtf, DeepNestingStillRestoresFormatsOfShallowGroups)
{
    // Bold is set outside the 2000 extra groups, so b inside them stays bold. After the bold group
    // closes, c is plain again.
    const auto back = readRtf("{\\rtf1 {\\b a" + std::string(2000, '{') + "b" + std::string(2000, '}') + "}c}", plain);
    EXPECT_EQ(back.text, u"abc");
    EXPECT_EQ(back.runs, (Runs { { 0, 2, format(0, true, false, 11.25) }, { 2, 1, plain } }));
}

}  // namespace
}  // namespace vm::richtext
