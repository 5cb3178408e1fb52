#include "platform/store/IniText.h"

#include <string>

#include <gtest/gtest.h>

#include "automation/Text.h"

namespace vm::platform::store {
namespace {

std::string shown(std::u16string_view text)
{
    return automation::toUtf8(text);
}

TEST(FindIniValue, FollowsTheMatchingRules)
{
    struct Case {
        const char* what;
        std::u16string_view text;
        std::u16string_view section;
        std::u16string_view key;
        std::u16string_view expected;
    };
    const Case cases[] = {
        { "empty text gives the default", u"", u"ReportView", u"Bold", u"dflt" },
        { "plain key", u"[ReportView]\r\nBold=255\r\n", u"ReportView", u"Bold", u"255" },
        { "names match without letter case", u"[REPORTVIEW]\r\nbOLD=255\r\n", u"reportview", u"BOLD", u"255" },
        { "value keeps its letter case", u"[A]\r\nk=MiXed Case\r\n", u"A", u"k", u"MiXed Case" },
        { "value runs past a second =", u"[A]\r\nk=a=b\r\n", u"A", u"k", u"a=b" },
        { "empty value is not the default", u"[A]\r\nk=\r\n", u"A", u"k", u"" },
        { "last line without CR LF", u"[A]\r\nk=1", u"A", u"k", u"1" },
        { "first matching line wins", u"[A]\r\nk=1\r\nk=2\r\n", u"A", u"k", u"1" },
        { "first section occurrence wins", u"[A]\r\nk=1\r\n[A]\r\nk=2\r\n", u"A", u"k", u"1" },
        { "later occurrence of the section is searched", u"[A]\r\nx=1\r\n[B]\r\nk=0\r\n[A]\r\nk=2\r\n", u"A", u"k",
            u"2" },
        { "key before any section is not found", u"k=1\r\n[A]\r\n", u"A", u"k", u"dflt" },
        { "key of another section is not found", u"[B]\r\nk=1\r\n[A]\r\nx=2\r\n", u"A", u"k", u"dflt" },
        { "a [ in a value ends the section", u"[A]\r\nv=[x]\r\nk=1\r\n", u"A", u"k", u"dflt" },
        { "a value holding [ is itself not found", u"[A]\r\nv=[x]\r\n", u"A", u"v", u"dflt" },
        { "header with a trailing blank is not a header", u"[ReportView] \r\nBold=255\r\n", u"ReportView", u"Bold",
            u"dflt" },
        { "blank before = is part of the name", u"[A]\r\nk =1\r\n", u"A", u"k", u"dflt" },
        { "longer key with the same start", u"[A]\r\nkey2=1\r\nkey=3\r\n", u"A", u"key", u"3" },
        { "longer section name with the same start", u"[AB]\r\nk=1\r\n", u"A", u"k", u"dflt" },
        { "CR alone ends a line", u"[A]\rk=1\rj=2\r", u"A", u"j", u"2" },
        { "LF alone does not end a line", u"[A]\nk=1\n", u"A", u"k", u"dflt" },
        { "NUL inside a value", std::u16string_view(u"[A]\r\nk=a\0b\r\n", 12), u"A", u"k",
            std::u16string_view(u"a\0b", 3) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(findIniValue(c.text, c.section, c.key, u"dflt")), shown(c.expected)) << c.what;
}

TEST(WithIniValue, ProducesTheFileText)
{
    struct Case {
        const char* what;
        std::u16string_view text;
        std::u16string_view section;
        std::u16string_view key;
        std::u16string_view value;
        std::u16string_view expected;
    };
    const Case cases[] = {
        { "empty file", u"", u"ReportView", u"Bold", u"255", u"[ReportView]\r\nBold=255\r\n" },
        { "new key becomes the first line of the section", u"[ReportView]\r\nBold=255\r\n", u"ReportView", u"Cond",
            u"8388736", u"[ReportView]\r\nCond=8388736\r\nBold=255\r\n" },
        { "present key replaced on its line", u"[ReportView]\r\nCond=8388736\r\nBold=255\r\n", u"ReportView", u"Bold",
            u"128", u"[ReportView]\r\nCond=8388736\r\nBold=128\r\n" },
        { "key name takes the caller's letter case", u"[ReportView]\r\nCond=8388736\r\nBold=128\r\n", u"ReportView",
            u"BOLD", u"7", u"[ReportView]\r\nCond=8388736\r\nBOLD=7\r\n" },
        { "section matched without letter case", u"[reportview]\r\nbold=1\r\n", u"ReportView", u"Bold", u"2",
            u"[reportview]\r\nBold=2\r\n" },
        { "missing section appended after a blank line", u"[A]\r\nx=1\r\n", u"B", u"k", u"2",
            u"[A]\r\nx=1\r\n\r\n[B]\r\nk=2\r\n" },
        { "header with a trailing blank gets a second section", u"[ReportView] \r\nBold=255\r\n", u"ReportView",
            u"Bold", u"1", u"[ReportView] \r\nBold=255\r\n\r\n[ReportView]\r\nBold=1\r\n" },
        { "key of the next section untouched", u"[A]\r\nx=1\r\n[B]\r\nk=2\r\n", u"A", u"k", u"5",
            u"[A]\r\nk=5\r\nx=1\r\n[B]\r\nk=2\r\n" },
        { "key of the later section replaced", u"[A]\r\nk=1\r\n[B]\r\nk=2\r\n", u"B", u"k", u"3",
            u"[A]\r\nk=1\r\n[B]\r\nk=3\r\n" },
        // A key after a "[" in a value is outside the section as the reader sees it: the new
        // line goes where the reader finds it, and the one it never reached is removed.
        { "key after a [ in a value counts as outside", u"[A]\r\nv=[x]\r\nk=1\r\n", u"A", u"k", u"2",
            u"[A]\r\nk=2\r\nv=[x]\r\n" },
        // Mended: the old value's "[" ended the section, and a second key line was added.
        { "key whose old value holds [ replaced on its line", u"[A]\r\nk=a[b\r\nj=1\r\n", u"A", u"k", u"2",
            u"[A]\r\nk=2\r\nj=1\r\n" },
        { "later lines of the key removed", u"[A]\r\nk=1\r\nx=0\r\nK=2\r\n[B]\r\nk=3\r\n", u"A", u"k", u"9",
            u"[A]\r\nk=9\r\nx=0\r\n[B]\r\nk=3\r\n" },
        { "longer key with the same start untouched", u"[A]\r\nkey2=1\r\n", u"A", u"key", u"5",
            u"[A]\r\nkey=5\r\nkey2=1\r\n" },
        { "longer section name with the same start", u"[AB]\r\nk=1\r\n", u"A", u"k", u"2",
            u"[AB]\r\nk=1\r\n\r\n[A]\r\nk=2\r\n" },
        { "section header alone at the end", u"[A]\r\n", u"A", u"k", u"1", u"[A]\r\nk=1\r\n" },
        { "runs of blank lines shrink to one", u"\r\n\r\n[A]\r\nx=1\r\n\r\n\r\n\r\n\r\n\r\n[B]\r\ny=2\r\n\r\n\r\n",
            u"B", u"y", u"3", u"[A]\r\nx=1\r\n\r\n[B]\r\ny=3\r\n" },
        { "single blank lines stay", u"[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", u"A", u"x", u"0",
            u"[A]\r\nx=0\r\n\r\n[B]\r\ny=2\r\n" },
        { "control characters trimmed at both ends", u"\t\r\n[A]\r\nk=1\t\r\n\r\n", u"A", u"j", u"2",
            u"[A]\r\nj=2\r\nk=1\r\n" },
        { "blanks at the end are kept", u"[A]\r\nk=1 \r\n", u"A", u"j", u"2", u"[A]\r\nj=2\r\nk=1 \r\n" },
        // Mended: the original failed with an invalid procedure call here.
        { "last key without CR LF replaced", u"[A]\r\nk=1", u"A", u"k", u"2", u"[A]\r\nk=2\r\n" },
        // Mended: the original split "k=1" after its first character.
        { "insertion into a section with CR-only lines", u"[A]\rk=1\r", u"A", u"j", u"2", u"[A]\rj=2\r\nk=1\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(withIniValue(c.text, c.section, c.key, c.value)), shown(c.expected)) << c.what;
}

TEST(WithIniValue, WrittenValueReadsBack)
{
    struct Case {
        std::u16string_view text;
        std::u16string_view section;
        std::u16string_view key;
    };
    const Case cases[] = {
        { u"", u"S", u"k" },
        { u"[S]\r\nk=old\r\nk=older\r\n", u"S", u"k" },
        { u"[T]\r\nk=x\r\n[S]\r\nj=1\r\n", u"S", u"K" },
        { u"[S]\rk=1\r", u"s", u"j" },
        { u"[S]\r\nv=[x]\r\nk=1\r\n", u"S", u"k" },
        { u"[S]\r\nk=[old\r\n", u"S", u"k" },
    };
    for (const auto& c : cases) {
        const std::u16string after = withIniValue(c.text, c.section, c.key, u"New Value");
        EXPECT_EQ(shown(findIniValue(after, c.section, c.key, u"dflt")), "New Value") << shown(c.text);
    }
}

// Positions past 32 767 overflowed the original's 16-bit arithmetic.
TEST(WithIniValue, WorksPastSixteenBitPositions)
{
    std::u16string text = u"[Fill]\r\n";
    for (int i = 0; text.size() < 100'000; ++i)
        text += u"Key" + automation::ascii(std::to_string(i)) + u"=some filler value\r\n";
    text += u"[ReportView]\r\nBold=1\r\nHighlight=2\r\n";

    const size_t header = text.find(u"[ReportView]");
    ASSERT_GT(header, 32'767u);

    const std::u16string replaced = withIniValue(text, u"ReportView", u"Highlight", u"255");
    EXPECT_EQ(replaced, text.substr(0, text.size() - 3) + u"255\r\n");

    const std::u16string inserted = withIniValue(text, u"ReportView", u"cond", u"9");
    EXPECT_EQ(inserted.substr(0, header), text.substr(0, header));
    EXPECT_EQ(shown(inserted.substr(header)), "[ReportView]\r\ncond=9\r\nBold=1\r\nHighlight=2\r\n");
    EXPECT_EQ(shown(findIniValue(inserted, u"ReportView", u"Highlight", u"x")), "2");
}

// The writer once looked for sections and keys by CR LF patterns while the reader splits
// lines at CR or CR LF: a second section with CR-only ends got a duplicate the reader
// never reached, and a key after a leading control character or a lone LF was replaced
// where the reader does not look.
TEST(WithIniValue, ReadingAndWritingAgreeOnEveryLineEnd)
{
    const std::u16string_view texts[] = {
        u"[A]\r\na=1\r\n[B]\r\nb=2\r\n",
        u"[A]\ra=1\r[B]\rb=2\r",
        u"[A]\ra=1\r\n[B]\rb=2",
        u"[A]\na=1\r\n[B]\r\nb=2\r\n",
        u"[A]\r\n\nb=9\r\n[B]\r\n\nb=8\r\nb=2\r\n",
        u"\x01[B]\r\nb=7\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n",
        u"\n[B]\r\nb=7\r\n[A]\ra=1\r\r\n[B]\rb=2\r",
        u"[B]",
    };
    const std::pair<std::u16string_view, std::u16string_view> writes[] = {
        { u"B", u"b" },
        { u"B", u"new" },
        { u"A", u"a" },
        { u"C", u"c" },
    };
    const std::pair<std::u16string_view, std::u16string_view> others[] = {
        { u"A", u"a" },
        { u"B", u"b" },
        { u"B", u"new" },
        { u"C", u"c" },
    };
    for (const auto text : texts) {
        for (const auto& [section, key] : writes) {
            const std::u16string after = withIniValue(text, section, key, u"Written");
            EXPECT_EQ(shown(findIniValue(after, section, key, u"none")), "Written")
                << shown(text) << " [" << shown(section) << "] " << shown(key);
            for (const auto& [otherSection, otherKey] : others) {
                if (otherSection == section && otherKey == key)
                    continue;
                EXPECT_EQ(shown(findIniValue(after, otherSection, otherKey, u"none")),
                    shown(findIniValue(text, otherSection, otherKey, u"none")))
                    << shown(text) << " after writing [" << shown(section) << "] " << shown(key) << ", reading ["
                    << shown(otherSection) << "] " << shown(otherKey);
            }
        }
    }
}

}  // namespace
}  // namespace vm::platform::store
