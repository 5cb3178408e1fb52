#include "util/KeyFilters.h"

#include <gtest/gtest.h>

#include "automation/Text.h"

namespace vm::util {
namespace {

TEST(OnlyNum, PassesDigitsBackSpaceAndEnter)
{
    const struct {
        int16_t key;
        int16_t result;
    } cases[] = {
        { 65, 1 },
        { 56, 56 },
        { 48, 48 },
        { 57, 57 },
        { 47, 1 },
        { 58, 1 },
        { 8, 8 },
        { 13, 13 },
        { 46, 1 },
        { 0, 1 },
        { -1, 1 },
        { 1, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnlyNum(c.key), c.result) << c.key;
}

TEST(FilterDecimalKey, RefusesWhatCannotContinueAnAmount)
{
    const struct {
        char16_t key;
        const char16_t* text;
        uint8_t maxDecimals;
        int16_t result;
    } cases[] = {
        { u'.', u"12.5", 0, 1 },
        { u'7', u"12.5", 1, 0 },
        { u'7', u"12.5", 0, u'7' },
        { u'7', u"12.5", 2, u'7' },
        { u'.', u"12.5", 2, 1 },
        { 8, u"12.5", 1, 8 },
        { 13, u"12.55", 2, 13 },
        { u'a', u"12.55", 2, 0 },
        { u'7', u"12", 2, u'7' },
        { u'.', u"12", 2, u'.' },
        { u'.', u"", 0, u'.' },
        { u'a', u"12", 0, 1 },
        { u'-', u"", 0, 1 },
        // The decimals run from the first "." to a second one.
        { u'7', u"1.25.3", 2, 0 },
        { u'7', u"1.2.34", 2, u'7' },
        { u'7', u"12.", 0, u'7' },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterDecimalKey(static_cast<int16_t>(c.key), c.text, c.maxDecimals), c.result)
            << "key " << static_cast<int>(c.key) << " text " << automation::toUtf8(c.text) << " max "
            << static_cast<int>(c.maxDecimals);
    }
}

}  // namespace
}  // namespace vm::util
