/*
 * Checks that tearAmounts reads text of up to four digits as two byte amounts, in and out, and
 * that a negative amount raises the automation Overflow error.
 */
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "print/TearAmounts.h"

using vm::print::tearAmounts;

TEST(TearAmounts, ReadsTwoTwoDigitNumbers)
{
    struct Case {
        const char16_t* Ttt;
        int in, out;
    };
    // Per these cases, a lone two-digit number serves as both amounts, and a single digit gives in
    // 30 and out 3. Surrounding spaces are ignored, reading stops at the first non-digit, and
    // empty text gives zeros.
    const Case cases[] = {
        { u"0305", 3, 5 },
        { u"0", 0, 0 },
        { u"35", 35, 35 },
        { u"3", 30, 3 },
        { u"", 0, 0 },
        { u"1234", 12, 34 },
        { u"9999", 99, 99 },
        { u" 0305 ", 3, 5 },
        { u"x5", 0, 0 },
        { u"0305x", 3, 5 },
    };
    for (const auto& c : cases) {
        const auto amounts = tearAmounts(c.Ttt);
        EXPECT_EQ(amounts.in, c.in) << std::string(c.Ttt, c.Ttt + std::char_traits<char16_t>::length(c.Ttt));
        EXPECT_EQ(amounts.out, c.out) << std::string(c.Ttt, c.Ttt + std::char_traits<char16_t>::length(c.Ttt));
    }
}

TEST(TearAmounts, ANegativeAmountOverflowsAByte)
{
    for (const auto* Ttt : { u"-5", u"05-1" }) {
        try {
            tearAmounts(Ttt);
            ADD_FAILURE() << "no error";
        } catch (const vm::automation::AutomationError& error) {
            EXPECT_EQ(error.number(), vm::automation::err::Overflow);
        }
    }
}
