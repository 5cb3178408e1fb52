/*
 * Tests decodePage's choice of encoding: UTF-8 when a meta tag declares it, in any letter case, or
 * when the bytes start with a byte-order mark, which is dropped; otherwise the system code page. A
 * declaration far into the page is not seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "browser/PageText.h"

namespace {

using vm::browser::decodePage;

TEST(PageText, ReadsUtf8WhereThePageDeclaresItAndTheCodePageElsewhere)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        { "<meta charset='utf-8'>Caf\xc3\xa9", u"<meta charset='utf-8'>Caf\u00e9" },
        { "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; CHARSET=UTF-8'>\xe2\x94\x80",
            u"<META HTTP-EQUIV='Content-Type' CONTENT='text/html; CHARSET=UTF-8'>\u2500" },
        { "\xef\xbb\xbf\xc3\xa9", u"\u00e9" },
        // Without a declaration the bytes are the system code page (Windows-1252 here).
        { "Caf\xe9 \x80", u"Caf\u00e9 \u20ac" },
        { "<meta charset='windows-1252'>\xe9", u"<meta charset='windows-1252'>\u00e9" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodePage(c.bytes), c.text) << c.bytes;
}

TEST(PageText, ADeclarationAfterTheFirstKilobyteIsNotSeen)
{
    const std::string late = std::string(1100, ' ') + "<meta charset='utf-8'>\xc3\xa9";
    // The 22-character meta tag starts after 1100 spaces, so it is missed and C3 A9 decodes as two
    // code-page characters.
    EXPECT_EQ(decodePage(late).substr(1100 + 22), u"\u00c3\u00a9");
}

}  // namespace
