#include "util/AmountWords.h"

#include <gtest/gtest.h>

#include <limits>

#include "ErrorMatchers.h"
#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::util {
namespace {

using automation::Currency;
using automation::Variant;

struct Case {
    int64_t paise;
    const char16_t* words;
};

TEST(AmountInWords, SaysEveryGroupOfTheIndianSystem)
{
    const Case cases[] = {
        { 0, u"Rupees Zero Only" },
        { 100, u"Rupees One Only" },
        { 2000, u"Rupees Twenty Only" },
        { 2100, u"Rupees Twenty-One Only" },
        { 10000, u"Rupees One Hundred Only" },
        { 10500, u"Rupees One Hundred Five Only" },
        { 100000, u"Rupees One Thousand Only" },
        { 2000000, u"Rupees Twenty Thousand Only" },
        { 10000000, u"Rupees One Lakh Only" },
        { 12345600, u"Rupees One Lakh Twenty-Three Thousand Four Hundred Fifty-Six Only" },
        { 100000100, u"Rupees Ten Lakh One Only" },
        { 1000000000, u"Rupees One Crore Only" },
        { 1000010000, u"Rupees One Crore One Hundred Only" },
        { 123456789000,
            u"Rupees One Hundred Twenty-Three Crore Forty-Five Lakh Sixty-Seven Thousand Eight "
            u"Hundred Ninety Only" },
        { 100000000000000, u"Rupees One Lakh Crore Only" },
        { 200000000000000, u"Rupees Two Lakh Crore Only" },
        { 123456789012340,
            u"Rupees One Lakh Twenty-Three Thousand Four Hundred Fifty-Six Crore Seventy-Eight Lakh "
            u"Ninety Thousand One Hundred Twenty-Three and Forty Paise Only" },
        { 1000000000000, u"Rupees One Thousand Crore Only" },
        { 999'999'999'999'999,
            u"Rupees Nine Lakh Ninety-Nine Thousand Nine Hundred Ninety-Nine Crore Ninety-Nine "
            u"Lakh Ninety-Nine Thousand Nine Hundred Ninety-Nine and Ninety-Nine Paise Only" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(c.paise), c.words) << c.paise;
}

TEST(AmountInWords, SaysPaiseNegativeAmountsAndTheHostsWords)
{
    const Case cases[] = {
        { 1, u"One Paisa Only" },
        { 50, u"Fifty Paise Only" },
        { 123456, u"Rupees One Thousand Two Hundred Thirty-Four and Fifty-Six Paise Only" },
        { 101, u"Rupees One and One Paisa Only" },
        { -500, u"Minus Rupees Five Only" },
        { -75, u"Minus Seventy-Five Paise Only" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(c.paise), c.words) << c.paise;

    const AmountWordsOptions lac { .rupees = u"Rs.", .paise = u"Ps.", .only = false, .lakh = u"Lac", .paisa = u"P." };
    EXPECT_EQ(AmountInWords(25000001, lac), u"Rs. Two Lac Fifty Thousand and One P.");
    EXPECT_EQ(AmountInWords(25000020, lac), u"Rs. Two Lac Fifty Thousand and Twenty Ps.");
    const AmountWordsOptions bare { .rupees = u"", .paise = u"", .only = false };
    EXPECT_EQ(AmountInWords(30020, bare), u"Three Hundred and Twenty");
}

TEST(AmountInWords, RefusesAmountsBeyondTheRange)
{
    EXPECT_AUTOMATION_ERROR(AmountInWords(largestAmountInPaise + 1), automation::err::InvalidProcedureCall);
    EXPECT_AUTOMATION_ERROR(AmountInWords(-largestAmountInPaise - 1), automation::err::InvalidProcedureCall);
}

struct Amount {
    Variant value;
    int64_t paise;
};

TEST(AmountInPaise, ReadsEachKindOfValueExactly)
{
    const Amount amounts[] = {
        { 1234.56, 123456 },
        { 1234.565, 123457 },  // the decimal the host wrote, rounded half away from zero
        { -1234.565, -123457 },
        { 0.004, 0 },
        { 0.005, 1 },
        { int32_t { 7 }, 700 },
        { Currency { 9'999'999'999'999'9900 }, 999'999'999'999'999 },
        { 9999999999999.99, 999'999'999'999'999 },
        { Currency { -12'3450 }, -1235 },
        { Currency { 12'3449 }, 1234 },
        { Variant(u"9999999999999.99"), 999'999'999'999'999 },
        { Variant(u" -1,23,456.785 "), -12345679 },
        { Variant(u"+.5"), 50 },
        { Variant(u"7."), 700 },
        { Variant(u"1e3"), 100000 },  // not plain digits: read as the platform reads numbers
        { Variant(), 0 },
    };
    for (const auto& a : amounts)
        EXPECT_EQ(amountInPaise(a.value), a.paise) << automation::toUtf8(automation::CStr(a.value));
}

TEST(AmountInPaise, RefusesWhatIsNoAmountOfTheRange)
{
    EXPECT_AUTOMATION_ERROR(amountInPaise(Variant(u"twelve")), automation::err::TypeMismatch);
    EXPECT_AUTOMATION_ERROR(amountInPaise(Variant::null()), automation::err::InvalidUseOfNull);
    EXPECT_AUTOMATION_ERROR(amountInPaise(Variant(u"9999999999999.995")), automation::err::InvalidProcedureCall);
    EXPECT_AUTOMATION_ERROR(amountInPaise(Variant(u"123456789012345678901234")), automation::err::InvalidProcedureCall);
    EXPECT_AUTOMATION_ERROR(amountInPaise(1e13), automation::err::InvalidProcedureCall);
    EXPECT_AUTOMATION_ERROR(amountInPaise(1e300), automation::err::InvalidProcedureCall);
    EXPECT_AUTOMATION_ERROR(
        amountInPaise(std::numeric_limits<double>::quiet_NaN()), automation::err::InvalidProcedureCall);
}

}  // namespace
}  // namespace vm::util
