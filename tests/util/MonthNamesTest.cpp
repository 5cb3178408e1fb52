#include "util/MonthNames.h"

#include <gtest/gtest.h>

#include "ErrorMatchers.h"

namespace vm::util {
namespace {

TEST(MonName, NamesTheTwelveMonths)
{
    const char16_t* names[] = { u"January", u"Febuary", u"March", u"April", u"May", u"June", u"July", u"August",
        u"September", u"October", u"November", u"December" };
    for (uint8_t month = 1; month <= 12; ++month)
        EXPECT_EQ(MonName(month), names[month - 1]) << static_cast<int>(month);
}

TEST(MonName, MonthOutsideTheYearIsInvalid)
{
    const uint8_t months[] = { 0, 13, 255 };
    for (uint8_t month : months)
        EXPECT_AUTOMATION_ERROR(MonName(month), automation::err::InvalidUseOfNull);
}

}  // namespace
}  // namespace vm::util
