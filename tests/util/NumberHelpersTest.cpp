#include "util/NumberHelpers.h"

#include <gtest/gtest.h>

#include "ErrorMatchers.h"
#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::util {
namespace {

using automation::Currency;
using automation::SafeArray;
using automation::Variant;
using automation::VarType;
namespace err = automation::err;

TEST(Desi, IsNeverNegative)
{
    const struct {
        double value;
        float fraction;
    } cases[] = { { 3.75, 0.75f }, { -1.25, 0.75f }, { 5, 0 }, { -0.5, 0.5f }, { 0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(Desi(c.value), c.fraction) << c.value;
}

TEST(RoundCurr, RoundsHalvesUpwardsToTwoDecimals)
{
    const struct {
        Variant value;
        double rounded;
    } cases[] = {
        { 2.344, 2.34 },
        { 1.125, 1.13 },
        { -1.125, -1.12 },
        { Variant(int16_t { 7 }), 7 },
        { Variant(Currency { 12345 }), 1.23 },
        { u" 12.345xyz", 12.35 },
        { u"3.999", 4 },
        // Not 0 when read, so a Double even though it rounds to 0.
        { 0.001, 0 },
    };
    for (const auto& c : cases) {
        const Variant result = round_curr(c.value);
        ASSERT_EQ(result.type(), VarType::Double) << automation::toUtf8(automation::CStr(c.value));
        EXPECT_DOUBLE_EQ(result.doubleValue(), c.rounded) << automation::toUtf8(automation::CStr(c.value));
    }
}

TEST(RoundCurr, GivesEmptyForWhatReadsAsZero)
{
    const Variant cases[] = { 0.0, u"abc", u"", u"  -0", Variant() };
    for (const auto& value : cases)
        EXPECT_TRUE(round_curr(value).isEmpty()) << automation::toUtf8(automation::CStr(value));
}

TEST(RoundCurr, NullIsInvalid)
{
    EXPECT_AUTOMATION_ERROR(round_curr(Variant::null()), err::InvalidUseOfNull);
}

SafeArray array(int32_t lbound, std::vector<Variant> items)
{
    return SafeArray { lbound, std::move(items) };
}

TEST(MaximumAndMinimum, PickTheExtremes)
{
    const struct {
        SafeArray values;
        double maximum;
        double minimum;
    } cases[] = {
        { array(0, { 3, 9, 4 }), 9, 3 },
        { array(0, { -3.5, -9, -4 }), -3.5, -9 },
        { array(0, { 7 }), 7, 7 },
        // Index 0 is the first candidate even when the bounds start below it.
        { array(-2, { 5, 1, 7, 2 }), 7, 1 },
        { array(0, { 3, Variant(), 4 }), 4, 0 },
        { array(0, { 9, u"5", u"12" }), 12, 5 },
        { array(0, { int16_t { 2 }, true, Variant(Currency { 25000 }) }), 2.5, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaximumValue(c.values), c.maximum) << c.values.lbound;
        EXPECT_EQ(MinimamValue(c.values), c.minimum) << c.values.lbound;
    }
}

TEST(MaximumAndMinimum, ArraysBeyondSixteenBitIndexes)
{
    std::vector<Variant> items(40000, Variant(1.0));
    items.back() = 50.0;
    items[35000] = -50.0;
    const SafeArray values = array(-100, std::move(items));
    EXPECT_EQ(MaximumValue(values), 50);
    EXPECT_EQ(MinimamValue(values), -50);
}

TEST(MaximumAndMinimum, Failures)
{
    const struct {
        SafeArray values;
        int error;
    } cases[] = {
        { array(0, {}), err::SubscriptOutOfRange },
        { array(1, { 3, 9 }), err::SubscriptOutOfRange },
        { array(-3, { 3, 9 }), err::SubscriptOutOfRange },
        { array(0, { u"abc", 9 }), err::TypeMismatch },
        { array(0, { 3, u"abc" }), err::TypeMismatch },
        { array(0, { Variant::null(), 3 }), err::InvalidUseOfNull },
        { array(0, { 3, Variant::null() }), err::InvalidUseOfNull },
        { array(0, { 3, Variant(array(0, { 1 })) }), err::TypeMismatch },
    };
    for (const auto& c : cases) {
        EXPECT_AUTOMATION_ERROR(MaximumValue(c.values), c.error);
        EXPECT_AUTOMATION_ERROR(MinimamValue(c.values), c.error);
    }
}

}  // namespace
}  // namespace vm::util
