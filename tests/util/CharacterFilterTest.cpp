#include "util/CharacterFilter.h"

#include <gtest/gtest.h>

#include "automation/Text.h"

namespace vm::util {
namespace {

TEST(AllowOnlyAzAZ01, KeepsLettersDigitsBlanksAndBars)
{
    const struct {
        const char16_t* text;
        const char16_t* kept;
    } cases[] = {
        { u"A-1 b_2|c.", u"A1 b2|c" },
        { u"", u"" },
        { u"azAZ09 |", u"azAZ09 |" },
        { u"@[`{/:\t\r\n", u"" },
        { u"Caf\u00e9 \u20ac5", u"Caf 5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Allow_Only_azAZ_01(c.text), c.kept) << automation::toUtf8(c.text);
}

}  // namespace
}  // namespace vm::util
