/*
 * Table-driven tests pin down the text helpers: UTF-16 and UTF-8 conversion both ways, what each
 * direction does with ill-formed input, case mapping limited to the western code page, case-blind
 * comparison, blank trimming and byte-wise widening. Each test walks a fixed table and tags every
 * failure with its input, so one run reports every failing case.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vm::automation {
namespace {

TEST(Text, Utf8RoundTrips)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // Cases sit on the edges of each UTF-8 length: U+007F is the last one-byte form and U+0080 the
    // first two-byte one (C2 80), U+07FF/U+0800 and U+FFFF/U+10000 split the next lengths, and the
    // last three come from surrogate pairs. The NUL case shows conversion goes by length rather
    // than stopping at a terminator.
    const Case cases[] = {
        { u"", "" },
        { u"Report", "Report" },
        { std::u16string(1, u'\0'), std::string(1, '\0') },
        { u"\u007F\u0080", "\x7F\xC2\x80" },
        { u"caf\u00E9", "caf\xC3\xA9" },
        { u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80" },
        { u"\u20AC 5", "\xE2\x82\xAC 5" },
        { u"\uFFFF", "\xEF\xBF\xBF" },
        { u"\U00010000", "\xF0\x90\x80\x80" },
        { u"a\U0001F600b",
            "a\xF0\x9F\x98\x80"
            "b" },
        { u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << testing::PrintToString(c.utf16);
        EXPECT_EQ(fromUtf8(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
    }
}

TEST(Text, LoneSurrogatesBecomeReplacementCharacters)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // A surrogate without its partner becomes one U+FFFD (EF BF BD) and the next unit is read
    // afresh: in D83D D83D DE00 the first high surrogate is replaced and the second pairs with
    // DE00 into F0 9F 98 80.
    const Case cases[] = {
        { { char16_t(0xD800) }, "\xEF\xBF\xBD" },
        { { u'a', char16_t(0xDC00), u'b' },
            "a\xEF\xBF\xBD"
            "b" },
        { { char16_t(0xD83D), u'x' }, "\xEF\xBF\xBDx" },
        { { char16_t(0xDE00), char16_t(0xD83D) }, "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { { char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00) }, "\xEF\xBF\xBD\xF0\x9F\x98\x80" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << testing::PrintToString(c.utf16);
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // A well-started but cut-off sequence such as E2 82 gives a single U+FFFD, while bytes that
    // can never continue a valid form (overlong C0 AF, the encoded surrogate ED A0 80, F4 90 80 80
    // above U+10FFFF, a five-byte F8 lead) give one U+FFFD per byte.
    const Case cases[] = {
        { "\x80", u"\uFFFD" },
        { "a\xBF"
          "b",
            u"a\uFFFDb" },
        { "\xFF", u"\uFFFD" },
        { "\xC3", u"\uFFFD" },
        { "\xC3(", u"\uFFFD(" },
        { "\xE2\x82", u"\uFFFD" },
        { "\xE2\x82"
          "A",
            u"\uFFFDA" },
        { "\xF0\x9F\x98", u"\uFFFD" },
        { "\xC0\xAF", u"\uFFFD\uFFFD" },
        { "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD" },
        { "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
        { "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromUtf8(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
}

TEST(Text, CaseMappingCoversTheWesternCodePage)
{
    struct Case {
        std::u16string lower, upper;
    };
    // The last case covers pairs the code page holds outside Latin-1, including ÿ, whose capital
    // is U+0178.
    const Case cases[] = {
        { u"abc xyz 123!", u"ABC XYZ 123!" },
        { u"\u00E0\u00E9\u00EE\u00F5\u00FC\u00E7\u00F1\u00F8\u00FE",
            u"\u00C0\u00C9\u00CE\u00D5\u00DC\u00C7\u00D1\u00D8\u00DE" },
        { u"\u0153\u0161\u017E\u00FF", u"\u0152\u0160\u017D\u0178" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upperCase(c.lower), c.upper) << toUtf8(c.lower);
        EXPECT_EQ(lowerCase(c.upper), c.lower) << toUtf8(c.upper);
        EXPECT_TRUE(equalsIgnoreCase(c.lower, c.upper)) << toUtf8(c.lower);
    }
}

TEST(Text, CaseMappingLeavesCharactersWithoutAPartner)
{
    // ×, ÷, ß, µ and ª have no single-character partner, and @ [ ` { sit just outside the ASCII
    // letter ranges, so they check that those ranges end exactly at A-Z and a-z.
    const char16_t unchanged[]
        = { u'\u00D7', u'\u00F7', u'\u00DF', u'\u00B5', u'\u00AA', u'@', u'[', u'`', u'{', u'0' };
    for (char16_t c : unchanged) {
        EXPECT_EQ(toUpper(c), c) << int(c);
        EXPECT_EQ(toLower(c), c) << int(c);
    }
}

TEST(Text, EqualsIgnoreCase)
{
    struct Case {
        const char16_t *a, *b;
        bool equal;
    };
    // Characters are compared one to one, so ß does not match "ss" and a prefix does not match the
    // longer string.
    const Case cases[] = {
        { u"PrintFile", u"printfile", true },
        { u"", u"", true },
        { u"\u00C9t\u00E9", u"\u00E9T\u00C9", true },
        { u"abc", u"abcd", false },
        { u"abc", u"abd", false },
        { u"\u00DF", u"ss", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(equalsIgnoreCase(c.a, c.b), c.equal) << toUtf8(c.a) << " / " << toUtf8(c.b);
}

TEST(Text, TrimRemovesOnlyBlanks)
{
    struct Case {
        const char16_t *text, *left, *right, *both;
    };
    // Only the space character is a blank: tab, no-break space, CR and LF survive at either end,
    // and all spaces trims to empty.
    const Case cases[] = {
        { u"", u"", u"", u"" },
        { u"   ", u"", u"", u"" },
        { u"  a b  ", u"a b  ", u"  a b", u"a b" },
        { u"\ta\t", u"\ta\t", u"\ta\t", u"\ta\t" },
        { u" \u00A0x\r\n ", u"\u00A0x\r\n ", u" \u00A0x\r\n", u"\u00A0x\r\n" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimLeft(c.text), c.left) << toUtf8(c.text);
        EXPECT_EQ(trimRight(c.text), c.right) << toUtf8(c.text);
        EXPECT_EQ(trim(c.text), c.both) << toUtf8(c.text);
    }
}

TEST(Text, AsciiWidensEachByte)
{
    EXPECT_EQ(ascii("Overflow 6"), u"Overflow 6");
    EXPECT_EQ(ascii(""), u"");
}

}  // namespace
}  // namespace vm::automation
