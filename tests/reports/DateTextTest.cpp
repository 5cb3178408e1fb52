/*
 * Tests parseIsoDate. It returns a Date for yyyy-mm-dd text with an optional hh:mm:ss after a
 * space or a T, and std::nullopt for anything else. The cases cover leap years (2000 yes; 1900 and
 * 2023 no) and bounds on day, month, hour and minute. They also cover the year 0099, a missing
 * seconds field, single-digit parts, other separators and surrounding spaces.
 */
#include "reports/DateText.h"

#include <gtest/gtest.h>

#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::reports {
namespace {

using automation::makeDate;

TEST(ParseIsoDate, ReadsDatesAndTimesThatExist)
{
    const struct {
        const char16_t* text;
        std::optional<automation::Date> date;
    } cases[] = {
        { u"2024-01-31", makeDate(2024, 1, 31) },
        { u"2024-02-29", makeDate(2024, 2, 29) },
        { u"2000-02-29", makeDate(2000, 2, 29) },
        { u"1899-12-30", makeDate(1899, 12, 30) },
        { u"2024-05-06 07:08:09", makeDate(2024, 5, 6, 7, 8, 9) },
        { u"2024-05-06T23:59:59", makeDate(2024, 5, 6, 23, 59, 59) },
        { u"2023-02-29", std::nullopt },
        { u"1900-02-29", std::nullopt },
        { u"2024-04-31", std::nullopt },
        { u"2024-13-01", std::nullopt },
        { u"2024-00-10", std::nullopt },
        { u"2024-01-00", std::nullopt },
        { u"0099-01-01", std::nullopt },
        { u"2024-05-06 24:00:00", std::nullopt },
        { u"2024-05-06 07:60:00", std::nullopt },
        { u"2024-05-06 07:08", std::nullopt },
        { u"2024-05-06x07:08:09", std::nullopt },
        { u"2024-5-6", std::nullopt },
        { u"2024/05/06", std::nullopt },
        { u" 2024-05-06", std::nullopt },
        { u"2024-05-06 ", std::nullopt },
        { u"abcd-ef-gh", std::nullopt },
        { u"", std::nullopt },
    };
    // toUtf8 turns each case's text into the failure message, so a failing check names its input.
    for (const auto& c : cases)
        EXPECT_EQ(parseIsoDate(c.text), c.date) << automation::toUtf8(c.text);
}

}  // namespace
}  // namespace vm::reports
