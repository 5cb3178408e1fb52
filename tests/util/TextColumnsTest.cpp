#include "util/TextColumns.h"

#include <gtest/gtest.h>

#include "ErrorMatchers.h"
#include "automation/Text.h"

namespace vm::util {
namespace {

namespace err = automation::err;
using automation::toUtf8;

struct FitCase {
    const char16_t* text;
    uint8_t width;
    const char16_t* left;
    const char16_t* right;
};

TEST(TextColumns, FitTrimmedTextToTheWidth)
{
    const FitCase cases[] = {
        { u"  AB ", 4, u"AB  ", u"  AB" },
        { u"ABCDEF", 4, u"ABCD", u"CDEF" },
        { u"7", 3, u"7  ", u"  7" },
        { u"ABCD", 4, u"ABCD", u"ABCD" },
        { u"ABC", 0, u"", u"" },
        { u"", 2, u"  ", u"  " },
        { u"\tA\t", 4, u"\tA\t ", u" \tA\t" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxtL(c.text, c.width), c.left) << toUtf8(c.text);
        EXPECT_EQ(TxtR(c.text, c.width), c.right) << toUtf8(c.text);
        EXPECT_EQ(FitLeft(c.text, c.width), c.left) << toUtf8(c.text);
        EXPECT_EQ(FitRight(c.text, c.width), c.right) << toUtf8(c.text);
    }
}

TEST(TextColumns, WideColumns)
{
    EXPECT_EQ(TxtL(u"A", 300), u"A" + std::u16string(299, u' '));
    EXPECT_EQ(TxtR(u"A", 300), std::u16string(299, u' ') + u"A");
    EXPECT_EQ(FitLeft(u"A", 255).size(), 255u);
    EXPECT_EQ(FitRight(u"A", 255).size(), 255u);
}

TEST(TextColumns, NegativeWidthIsInvalid)
{
    const int16_t widths[] = { -1, INT16_MIN };
    for (int16_t width : widths) {
        EXPECT_AUTOMATION_ERROR(TxtL(u"AB", width), err::InvalidProcedureCall);
        EXPECT_AUTOMATION_ERROR(TxtR(u"AB", width), err::InvalidProcedureCall);
    }
}

TEST(StrCenter, PrefixesHalfTheFreeRoom)
{
    const struct {
        std::u16string text;
        uint8_t maxlen;
        size_t blanks;
    } cases[] = {
        { u"AB", 10, 4 },
        { u"ABC", 10, 4 },
        { u"ABCDE", 10, 2 },
        { u"  AB  ", 10, 4 },
        { u"", 10, 5 },
        { u"A", 0, 0 },
        { u"ABCDEFGHIJ", 10, 0 },
        // Wider than the column: left as it is rather than pushed far to the right.
        { u"ABCDEFGHIJKL", 10, 0 },
        { std::u16string(255, u'x'), 255, 0 },
        { u" " + std::u16string(255, u'x') + u" ", 200, 0 },
    };
    for (const auto& c : cases) {
        const std::u16string trimmed(automation::trim(c.text));
        EXPECT_EQ(StrCenter(c.text, c.maxlen), std::u16string(c.blanks, u' ') + trimmed) << toUtf8(c.text);
    }
}

TEST(StrCenter, TextBeyondAByteOverflows)
{
    EXPECT_AUTOMATION_ERROR(StrCenter(std::u16string(256, u'x'), 10), err::Overflow);
}

TEST(PrintLine, PlacesDataAfterStartPosition)
{
    const struct {
        int16_t start;
        const char16_t* printStr;
        const char16_t* dataStr;
        const char16_t* line;
    } cases[] = {
        { 10, u"Total", u"99", u"Total     99" },
        { 5, u"Total", u"99", u"Total99" },
        { 3, u"", u"ab", u"   ab" },
        { 6, u" a ", u" b ", u" a     b " },
        { 0, u"", u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Print_line(c.start, c.printStr, c.dataStr), c.line) << c.start << " " << toUtf8(c.printStr);
}

TEST(PrintLine, StartBeforeTheEndOfPrintStrIsInvalid)
{
    EXPECT_AUTOMATION_ERROR(Print_line(4, u"Total", u"99"), err::InvalidProcedureCall);
    EXPECT_AUTOMATION_ERROR(Print_line(-1, u"", u"99"), err::InvalidProcedureCall);
}

TEST(ReverseName, ReversesCharacters)
{
    const struct {
        std::u16string text;
        std::u16string reversed;
    } cases[] = {
        { u"abc", u"cba" },
        { u"", u"" },
        { u"a", u"a" },
        { u"Ram Kumar ", u" ramuK maR" },
        { u"a\U0001F600b", u"b\U0001F600a" },
        { u"\U0001F600\U0001F601", u"\U0001F601\U0001F600" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReverseName(c.text), c.reversed) << toUtf8(c.text);
}

}  // namespace
}  // namespace vm::util
