#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/fs/CodePage.h"

namespace vm::platform::fs {
namespace {

std::string allBytes()
{
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(CodePage, Windows1252DecodesEveryByteToItsCharacter)
{
    // 0x80..0x9F are where Windows-1252 differs from Latin-1; 0 marks the five bytes it
    // leaves undefined, which must come through unchanged.
    const char16_t upper[32] = {
        0x20AC,
        0,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0,
        0x017D,
        0,
        0,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0,
        0x017E,
        0x0178,
    };
    const CodePage cp("WINDOWS-1252");
    const std::u16string text = cp.decode(allBytes());
    ASSERT_EQ(text.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        char16_t expected = static_cast<char16_t>(b);
        if (b >= 0x80 && b <= 0x9F && upper[b - 0x80] != 0)
            expected = upper[b - 0x80];
        EXPECT_EQ(static_cast<int>(text[b]), static_cast<int>(expected)) << "byte " << b;
        EXPECT_EQ(cp.toUnit(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
}

TEST(CodePage, EveryByteRoundTrips)
{
    const char* names[] = { "WINDOWS-1252", "ISO-8859-15", "CP437", "ISO-8859-1", "CP850" };
    for (const char* name : names) {
        const CodePage cp(name);
        EXPECT_EQ(cp.encode(cp.decode(allBytes())), allBytes()) << name;
        EXPECT_EQ(cp.name(), name);
    }
}

TEST(CodePage, EncodesKnownAndMissingCharacters)
{
    struct Case {
        const char* codePage;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        { "WINDOWS-1252", u"€", "\x80" },
        { "WINDOWS-1252", u"a€b",
            "a\x80"
            "b" },
        { "WINDOWS-1252", u"Œuvre “x” – ü", "\x8Cuvre \x93x\x94 \x96 \xFC" },
        { "WINDOWS-1252", u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D" },
        { "WINDOWS-1252", u"中", "?" },
        { "WINDOWS-1252", u"a\u0100b\u4E2Dc", "a?b?c" },
        { "WINDOWS-1252", std::u16string(1, char16_t(0xD800)), "?" },
        { "WINDOWS-1252", std::u16string(u"a\0b", 3), std::string("a\0b", 3) },
        { "WINDOWS-1252", u"", "" },
        { "ISO-8859-15", u"€", "\xA4" },
        { "ISO-8859-15", u"¤", "?" },
        { "ISO-8859-15", u"Šš", "\xA6\xA8" },
        { "CP437", u"ü░", "\x81\xB0" },
        { "CP437", u"€", "?" },
    };
    for (const auto& c : cases) {
        const CodePage cp(c.codePage);
        EXPECT_EQ(cp.encode(c.text), c.bytes) << c.codePage;
    }
}

TEST(CodePage, DecodesInAnotherCodePage)
{
    struct Case {
        const char* codePage;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        { "ISO-8859-15", "\xA4\xBC", u"€Œ" },
        { "CP437", "\x81\x9B\xC9", u"ü¢╔" },
        { "WINDOWS-1252", "\x80\x9F", u"€Ÿ" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePage(c.codePage).decode(c.bytes), c.text) << c.codePage;
}

TEST(CodePage, RefusesNamesThatAreNotSingleByteCodePages)
{
    const char* names[] = { "NO-SUCH-CODE-PAGE", "UTF-8", "SHIFT_JIS", "UTF-16LE" };
    for (const char* name : names)
        EXPECT_THROW(CodePage { name }, std::runtime_error) << name;
}

TEST(CodePage, SystemCodePageIsNamedByTheEnvironmentElseWindows1252)
{
    const char* configured = std::getenv("VM003_CODEPAGE");
    EXPECT_EQ(systemCodePage().name(), configured && *configured ? configured : "WINDOWS-1252");
    EXPECT_EQ(&systemCodePage(), &systemCodePage());
}

}  // namespace
}  // namespace vm::platform::fs
