#include "util/NumberWords.h"

#include <gtest/gtest.h>

#include <limits>

namespace vm::util {
namespace {

struct Case {
    double amount;
    const char16_t* words;
};

TEST(NumToText, WritesAmountsInIndianGroups)
{
    const Case cases[] = {
        { 0, u"zero " },
        { 0.75, u"zero " },
        { -5, u"zero " },
        { 1, u"One Only" },
        { 15, u"Fifteen Only" },
        { 19, u"Nineteen Only" },
        { 20, u"Twenty- Only" },
        { 21, u"Twenty-One Only" },
        { 99, u"Ninety-Nine Only" },
        { 100, u"One Hundred  Only" },
        { 110, u"One Hundred Ten Only" },
        { 1000, u"One Thousand  Only" },
        { 1001, u"One Thousand One Only" },
        { 20000, u"Twenty- Thousand  Only" },
        { 100000, u"One Lack  Only" },
        { 10000000, u"One Crore  Only" },
        { 10050000, u"One Crore Fifty- Thousand  Only" },
        { 1234.56, u"One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only" },
        { 10.5, u"Ten and Fifty- Paisa Only" },
        { 5.05, u"Five and Five Paisa Only" },
        { 7.1, u"Seven and Ten Paisa Only" },
        { 7.13, u"Seven and Thirteen Paisa Only" },
        { 7.99, u"Seven and Ninety-Nine Paisa Only" },
        { 999999999, u"Ninety-Nine Crore Ninety-Nine Lack Ninety-Nine Thousand Nine Hundred Ninety-Nine Only" },
        { 1000000000, u"# Error # Only" },
        { 1000000000.25, u"# Error # and Twenty-Five Paisa Only" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumToText(c.amount), c.words) << c.amount;
}

TEST(NumToText, CarriesPaiseThatRoundToAWholeRupee)
{
    const Case cases[] = {
        { 5.996, u"Six Only" },
        { 7.995, u"Eight Only" },
        { 99.999, u"One Hundred  Only" },
        { 0.999, u"zero " },
        { 999999999.999, u"# Error # Only" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumToText(c.amount), c.words) << c.amount;
}

TEST(NumToText, NonFiniteAmounts)
{
    const Case cases[] = {
        { std::numeric_limits<double>::infinity(), u"# Error # Only" },
        { -std::numeric_limits<double>::infinity(), u"zero " },
        { std::numeric_limits<double>::quiet_NaN(), u"zero " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumToText(c.amount), c.words) << c.amount;
}

TEST(NumToText, WithoutCroreGroupStopsBelowOneCrore)
{
    struct EditionCase {
        double amount;
        const char16_t* withCrore;
        const char16_t* withoutCrore;
    };
    const EditionCase cases[] = {
        { 9999999, u"Ninety-Nine Lack Ninety-Nine Thousand Nine Hundred Ninety-Nine Only",
            u"Ninety-Nine Lack Ninety-Nine Thousand Nine Hundred Ninety-Nine Only" },
        { 10000000, u"One Crore  Only", u"# Error # Only" },
        { 10000000.5, u"One Crore  and Fifty- Paisa Only", u"# Error # and Fifty- Paisa Only" },
        { 9999999.999, u"One Crore  Only", u"# Error # Only" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumToText(c.amount, CroreGroup::Yes), c.withCrore) << c.amount;
        EXPECT_EQ(NumToText(c.amount, CroreGroup::No), c.withoutCrore) << c.amount;
    }
}

}  // namespace
}  // namespace vm::util
