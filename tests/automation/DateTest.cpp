/*
 * Checks the date helpers against a serial-day model in which day 0 is 30 December 1899 and the
 * fraction of a serial is the time of day. makeDate builds a Date from calendar parts, splitDate
 * turns a Date back into parts, formatDate writes it as text, and CDate converts a Variant. Each
 * test is a table of inputs and expected outputs run in a loop. The two operators below let gtest
 * compare DateParts and print a failing case.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vm::automation {

// Compares all six fields, so two parts that differ only in seconds are unequal.
bool operator==(const DateParts& a, const DateParts& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
        && a.second == b.second;
}

// Prints the fields unpadded, for example 2000-1-1 18:0:0, so a failure message shows which part
// differs.
std::ostream& operator<<(std::ostream& os, const DateParts& p)
{
    return os << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute << ":" << p.second;
}

namespace {

TEST(Dates, MakeDateAndSplitDateRoundTrip)
{
    struct Case {
        DateParts parts;
        double serial;
    };
    // 1 January 1900 is 2 and 1 March 1900 is 2 + 31 + 28 = 61, so 1900 has no 29 February here.
    // For negative serials the integer part picks the day and the fraction is added as a time
    // after midnight: -1.25 is 29 December at 06:00, not 28 December at 18:00.
    const Case cases[] = {
        { { 1899, 12, 30, 0, 0, 0 }, 0 },
        { { 1899, 12, 31, 0, 0, 0 }, 1 },
        { { 1900, 1, 1, 0, 0, 0 }, 2 },
        { { 1900, 3, 1, 0, 0, 0 }, 61 },
        { { 2000, 1, 1, 0, 0, 0 }, 36526 },
        { { 2000, 2, 29, 0, 0, 0 }, 36585 },
        { { 2024, 1, 15, 0, 0, 0 }, 45306 },
        { { 9999, 12, 31, 0, 0, 0 }, 2958465 },
        { { 1899, 12, 30, 12, 0, 0 }, 0.5 },
        { { 2000, 1, 1, 18, 0, 0 }, 36526.75 },
        { { 1899, 12, 29, 0, 0, 0 }, -1 },
        { { 1899, 12, 29, 6, 0, 0 }, -1.25 },
        { { 1899, 12, 28, 18, 0, 0 }, -2.75 },
        { { 1800, 1, 1, 0, 0, 0 }, -36522 },
        { { 1600, 2, 29, 0, 0, 0 }, -109512 },
        { { 100, 1, 1, 0, 0, 0 }, -657434 },
    };
    for (const auto& c : cases) {
        const DateParts& p = c.parts;
        // Each case runs both ways. Building from parts must give the serial exactly, and
        // splitting the serial must give back the same parts.
        EXPECT_DOUBLE_EQ(makeDate(p.year, p.month, p.day, p.hour, p.minute, p.second).serial, c.serial) << p;
        EXPECT_EQ(splitDate(Date { c.serial }), p) << c.serial;
    }
}

TEST(Dates, SplitDateRoundsToTheSecond)
{
    struct Case {
        double serial;
        DateParts parts;
    };
    // The time is rounded to whole seconds, and a carry to 24:00 moves to the next calendar day
    // even for negatives. -1.99999999 is day -1 (29 December) plus almost a full day, so it
    // becomes 30 December 00:00.
    const Case cases[] = {
        { makeDate(2024, 3, 5, 9, 5, 7).serial, { 2024, 3, 5, 9, 5, 7 } },
        { makeDate(1850, 6, 1, 23, 59, 59).serial, { 1850, 6, 1, 23, 59, 59 } },
        { 0.99999999, { 1899, 12, 31, 0, 0, 0 } },
        { 36526.99999999, { 2000, 1, 2, 0, 0, 0 } },
        { -1.99999999, { 1899, 12, 30, 0, 0, 0 } },
        { -0.99999999, { 1899, 12, 31, 0, 0, 0 } },
        { -3.99999999, { 1899, 12, 28, 0, 0, 0 } },
        { -0.5, { 1899, 12, 30, 12, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitDate(Date { c.serial }), c.parts) << c.serial;
}

TEST(Dates, FormatDateLeavesOutMidnightAndDayZero)
{
    struct Case {
        double serial;
        const char16_t* text;
    };
    // The date is left out when the integer part is 0 (-0.25 prints only 06:00:00). The time is
    // left out at midnight. 0.99999999 rounds to 31-12-1899 with no time, so rounding happens
    // before the midnight check. Years are padded to four digits.
    const Case cases[] = {
        { 0, u"00:00:00" },
        { 0.5, u"12:00:00" },
        { -0.25, u"06:00:00" },
        { 1, u"31-12-1899" },
        { 36526, u"01-01-2000" },
        { 36526.75, u"01-01-2000 18:00:00" },
        { -1.25, u"29-12-1899 06:00:00" },
        { makeDate(2024, 3, 5, 9, 5, 7).serial, u"05-03-2024 09:05:07" },
        { makeDate(100, 1, 1).serial, u"01-01-0100" },
        { 0.99999999, u"31-12-1899" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(Date { c.serial }), c.text) << c.serial;
}

TEST(Dates, CDateReadsDatesTimesAndSerials)
{
    struct Case {
        Variant input;
        double serial;
        int error;
    };
    // Accepted text forms are year-month-day and day-month-year with "-" or "/", trimmed, with an
    // optional time. A time alone gives day 0. Numbers and Dates pass through as serials and Empty
    // gives 0. Serials from -657434 to just past 2958465 are accepted and anything outside raises
    // Overflow. Impossible dates, two-digit years, 24:00 and trailing text raise TypeMismatch.
    const Case cases[] = {
        { u"2024-01-15", 45306, 0 },
        { u"15-01-2024", 45306, 0 },
        { u"15/01/2024", 45306, 0 },
        { u" 15-01-2024 ", 45306, 0 },
        { u"15-01-2024 18:00", 45306.75, 0 },
        { u"2000-01-01 06:00:00", 36526.25, 0 },
        { u"12:00", 0.5, 0 },
        { u"29-02-2000", 36585, 0 },
        { int32_t { 36526 }, 36526, 0 },
        { -1.25, -1.25, 0 },
        { Variant(), 0, 0 },
        { Date { 3.5 }, 3.5, 0 },
        { -657434.0, -657434, 0 },
        { 2958465.5, 2958465.5, 0 },
        { -657435.0, 0, err::Overflow },
        { 2958466.0, 0, err::Overflow },
        { u"29-02-2023", 0, err::TypeMismatch },
        { u"31-04-2024", 0, err::TypeMismatch },
        { u"15-13-2024", 0, err::TypeMismatch },
        { u"15-01-24", 0, err::TypeMismatch },
        { u"24:00", 0, err::TypeMismatch },
        { u"12:60", 0, err::TypeMismatch },
        { u"15-01-2024 x", 0, err::TypeMismatch },
        { u"abc", 0, err::TypeMismatch },
        { u"", 0, err::TypeMismatch },
        { Variant::null(), 0, err::InvalidUseOfNull },
    };
    for (const auto& c : cases) {
        Date actual;
        // errorOf gives 0 when nothing is raised, which is how the successful cases are written.
        // The serial is compared only then, because actual keeps its default value after a
        // failure.
        EXPECT_EQ(errorOf([&] { actual = CDate(c.input); }), c.error) << testing::PrintToString(c.input);
        if (c.error == 0) {
            EXPECT_DOUBLE_EQ(actual.serial, c.serial) << testing::PrintToString(c.input);
        }
    }
}

}  // namespace
}  // namespace vm::automation
