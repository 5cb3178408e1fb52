#include "escp/CharacterTables.h"

#include <string>

#include <gtest/gtest.h>

namespace vm::escp {
namespace {

TEST(CodePageNames, AreReadAsUsersWriteThem)
{
    struct Case {
        const char* written;
        const char* iconv;
    };
    const Case cases[] = {
        { "437", "CP437" },
        { "cp437", "CP437" },
        { "IBM437", "CP437" },
        { "PC437", "CP437" },
        { "pc-437", "CP437" },
        { "1252", "WINDOWS-1252" },
        { "cp1252", "WINDOWS-1252" },
        { "windows-1252", "WINDOWS-1252" },
        { "857", "CP857" },
        { "PC862", "CP862" },
        { "ibm737", "CP737" },
        { "775", "CP775" },
        { "iso-8859-2", "ISO-8859-2" },
        { "PCX", "PCX" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterTables::iconvName(c.written), c.iconv) << c.written;
}

TEST(CodePageNames, TheAddedDosPagesPrintTheirLetters)
{
    struct Case {
        const char* written;
        unsigned char byte;
        char16_t shown;
    };
    const Case cases[] = {
        { "857", 0x8D, u'ı' },  // Turkish dotless i
        { "862", 0x80, u'א' },  // Hebrew alef
        { "737", 0x80, u'Α' },  // Greek capital alpha
        { "775", 0x80, u'Ć' },  // Baltic
        { "IBM437", 0xC9, u'╔' },
        { "1252", 0x80, u'€' },
    };
    for (const Case& c : cases) {
        const CharacterTables tables(CharacterTables::iconvName(c.written));
        EXPECT_EQ(tables.glyph(c.byte).unit, c.shown) << c.written;
        EXPECT_TRUE(tables.printable(c.byte)) << c.written;
    }
}

}  // namespace
}  // namespace vm::escp
