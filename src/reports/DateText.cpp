/*
 * Checks text against a fixed ISO date layout by position and length, and builds a Date only for a
 * real calendar day and time.
 */
#include "reports/DateText.h"

#include "automation/Conversions.h"

namespace vm::reports {

namespace {

// The number written by `count` digits at `offset`, or -1 when one is not a digit.
int digitsAt(std::u16string_view text, size_t offset, size_t count)
{
    int number = 0;
    for (size_t i = offset; i < offset + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        number = number * 10 + (text[i] - u'0');
    }
    return number;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<automation::Date> parseIsoDate(std::u16string_view text)
{
    constexpr size_t dateLength = 10;
    constexpr size_t dateTimeLength = 19;
    // The length test comes first, so every fixed index below is in range.
    if (text.size() != dateLength && text.size() != dateTimeLength)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // The month is checked before daysInMonth so its table index stays 0 to 11. A non-digit gives
    // -1 and fails here, and years below 100 are refused.
    if (year < 100 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (text.size() == dateTimeLength) {
        if ((text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':')
            return std::nullopt;
        hour = digitsAt(text, 11, 2);
        minute = digitsAt(text, 14, 2);
        second = digitsAt(text, 17, 2);
        // A second of 60 is refused, as is any non-digit.
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return std::nullopt;
    }
    return automation::makeDate(year, month, day, hour, minute, second);
}

}  // namespace vm::reports
