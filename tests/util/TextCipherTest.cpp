#include "util/TextCipher.h"

#include <gtest/gtest.h>

#include "automation/Text.h"
#include "platform/fs/CodePage.h"

namespace vm::util {
namespace {

using automation::toUtf8;
using platform::fs::systemCodePage;

// Every character of the system code page, in byte order.
std::u16string wholeCodePage()
{
    std::u16string text;
    for (int b = 0; b < 256; ++b)
        text += systemCodePage().toUnit(static_cast<unsigned char>(b));
    return text;
}

char16_t unitOf(int code)
{
    return systemCodePage().toUnit(static_cast<unsigned char>(code & 0xFF));
}

int codeOf(char16_t unit)
{
    return static_cast<unsigned char>(systemCodePage().toByte(unit));
}

TEST(TextCipher, EmptyPasswordLeavesTheTextAlone)
{
    const std::u16string text = u"Secret \u00e9\u20ac";
    EXPECT_EQ(EncryptText(text, u""), text);
    EXPECT_EQ(DecryptText(text, u""), text);
}

TEST(TextCipher, OneCharacterPasswordShiftsEveryCharacter)
{
    const std::u16string text = wholeCodePage();
    const char16_t passwords[] = { u'\x01', u'K', u'\u00ff' };
    for (char16_t password : passwords) {
        const std::u16string encrypted = EncryptText(text, std::u16string(1, password));
        ASSERT_EQ(encrypted.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(encrypted[i], unitOf(codeOf(text[i]) + codeOf(password))) << i;
    }
}

TEST(TextCipher, FirstCharacterPairsWithTheSecondOfThePassword)
{
    // Offsets 2, 1, 2, 1 for a password of codes 1 and 2.
    EXPECT_EQ(EncryptText(u"AAAA", u"\x01\x02"), u"CBCB");
    EXPECT_EQ(EncryptText(u"AAAAAA", u"\x01\x02\x03"), u"CDBCDB");
    EXPECT_EQ(DecryptText(u"CBCB", u"\x01\x02"), u"AAAA");
}

TEST(TextCipher, CodesWrapModulo256)
{
    EXPECT_EQ(EncryptText(std::u16string(1, unitOf(0xFF)), u"\x01"), std::u16string(1, u'\0'));
    EXPECT_EQ(DecryptText(std::u16string(1, u'\0'), u"\x01"), std::u16string(1, unitOf(0xFF)));
}

TEST(TextCipher, DecryptGivesTheTextBack)
{
    const std::u16string texts[] = { wholeCodePage(), u"Ledger 2024-25", u"", u"x" };
    const std::u16string passwords[] = { u"pwd", u"\u00e9\u20ac!", u"a", u"a much longer password than the text" };
    for (const auto& text : texts) {
        for (const auto& password : passwords)
            EXPECT_EQ(DecryptText(EncryptText(text, password), password), text) << toUtf8(password);
    }
}

TEST(TextCipher, CharacterOutsideTheCodePageCountsAsQuestionMark)
{
    const char16_t outside = u'\u0100';
    ASSERT_EQ(systemCodePage().toByte(outside), '?');
    EXPECT_EQ(EncryptText(std::u16string(1, outside), u"\x01"), std::u16string(1, unitOf('?' + 1)));
}

}  // namespace
}  // namespace vm::util
