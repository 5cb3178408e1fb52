/*
 * Drives Format(value, pattern) through tables of Case rows, comparing UTF-8 text. The tests cover
 * numeric placeholders with half-away-from-zero rounding, grouping and scaling commas, percent and
 * exponent forms, and literals. They also cover sections for positive, negative, zero and Null
 * values, and named formats. Further tests cover date and time placeholders, objects read through
 * their default member, and the errors raised for values that cannot be formatted.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "TestSupport.h"
#include "automation/Format.h"
#include "automation/Object.h"

namespace vm::automation {
namespace {

struct Case {
    Variant value;
    const char16_t* pattern;
    const char16_t* expected;
};

// Converts both sides to UTF-8 so a mismatch prints as readable text, together with the value and
// pattern.
void expectFormats(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        EXPECT_EQ(toUtf8(Format(c->value, c->pattern)), toUtf8(c->expected))
            << testing::PrintToString(c->value) << " with \"" << toUtf8(c->pattern) << "\"";
    }
}

// Deduces the table length so each test passes its array directly.
template <size_t N> void expectFormats(const Case (&cases)[N])
{
    expectFormats(cases, cases + N);
}

// An object whose default member is a fixed value, as a host's field object would be.
class ValueObject : public Object {
public:
    explicit ValueObject(Variant value)
        : m_value(std::move(value))
    { }
    std::u16string className() const override { return u"ValueObject"; }
    // Answers only the empty (default) member name and raises UnknownMember for any other, so
    // Format must ask for the default value.
    Variant invoke(std::u16string_view member, InvokeKind, std::vector<Variant>&) override
    {
        if (!member.empty())
            raise(err::UnknownMember);
        return m_value;
    }

private:
    Variant m_value;
};

// Tuesday 5 March 2024, 14:07:09.
const Date tuesdayAfternoon = makeDate(2024, 3, 5, 14, 7, 9);

TEST(Format, DigitPlaceholdersRoundHalfAwayFromZeroOnTheDecimalValue)
{
    // 2.5 gives 3 and 3.5 gives 4, so ties go away from zero rather than to even. 1.005 gives 1.01
    // although the nearest double lies just below 1.005, so rounding follows the decimal value.
    // "0" sets a minimum digit count (123456 keeps all six) and "#" drops zeros. The decimal point
    // is always written: 0 with "#.##" is ".".
    const Case cases[] = {
        { 0.0, u"0", u"0" },
        { 2.5, u"0", u"3" },
        { 3.5, u"0", u"4" },
        { -2.5, u"0", u"-3" },
        { 1234.567, u"0", u"1235" },
        { 0.4, u"0", u"0" },
        { 1e20, u"0", u"100000000000000000000" },
        { 0.0, u"0.00", u"0.00" },
        { 0.125, u"0.00", u"0.13" },
        { 1.005, u"0.00", u"1.01" },
        { 2.675, u"0.00", u"2.68" },
        { 0.005, u"0.00", u"0.01" },
        { 0.0049999, u"0.00", u"0.00" },
        { 12.5, u"0.00", u"12.50" },
        { -1.5, u"0.00", u"-1.50" },
        { 9.999, u"0.00", u"10.00" },
        { 1e-10, u"0.00", u"0.00" },
        { 1e-300, u"0.00", u"0.00" },
        { 42.0, u"00000", u"00042" },
        { 123456.0, u"00000", u"123456" },
        { -42.0, u"00000", u"-00042" },
        { 0.0, u"00000", u"00000" },
        { 1.5, u"#.##", u"1.5" },
        { 3.14159, u"#.##", u"3.14" },
        { 12.0, u"#.##", u"12." },
        { 0.5, u"#.##", u".5" },
        { 0.0, u"#.##", u"." },
        { 0.999, u"#.##", u"1." },
        { 0.0, u"#", u"" },
        { 1.5, u"0.0#", u"1.5" },
        { 1.25, u"0.0#", u"1.25" },
        { 1.0, u"0.0#", u"1.0" },
        { 5.0, u"#0", u"5" },
        { 5.0, u"0#", u"05" },
        { 1.5, u".00", u"1.50" },
        { 0.25, u".00", u".25" },
    };
    expectFormats(cases);
}

TEST(Format, NegativeValuesThatRoundToZeroKeepTheirSign)
{
    // -0.001 rounds to 0.00 but keeps its minus sign. Section choice uses the unrounded value, so
    // 0.001 takes the positive section, not the zero section.
    const Case cases[] = {
        { -0.001, u"0.00", u"-0.00" },
        { -0.4, u"0", u"-0" },
        { -0.4, u"#,##0", u"-0" },
        { -0.001, u"0.00;(0.00)", u"(0.00)" },
        // The section follows the value before rounding.
        { 0.001, u"0.00;(0.00);\"Zero\"", u"0.00" },
    };
    expectFormats(cases);
}

TEST(Format, ThousandsSeparatorsGroupOrScale)
{
    // A comma between digit placeholders groups by thousands. Commas just before the point or the
    // end divide by 1000 each: "#,##0," turns 1234567 into 1234.567, printed 1,235. A comma after
    // the decimal placeholders has no effect.
    const Case cases[] = {
        { 1234567.891, u"#,##0.00", u"1,234,567.89" },
        { 0.0, u"#,##0.00", u"0.00" },
        { 0.5, u"#,##0.00", u"0.50" },
        { 100.0, u"#,##0.00", u"100.00" },
        { -1234.5, u"#,##0.00", u"-1,234.50" },
        { 999.995, u"#,##0.00", u"1,000.00" },
        { 1e15, u"#,##0.00", u"1,000,000,000,000,000.00" },
        { 1234567.0, u"#,##0", u"1,234,567" },
        { 999.0, u"#,##0", u"999" },
        { 999.5, u"#,##0", u"1,000" },
        { 1000.0, u"#,##0", u"1,000" },
        { -1000.0, u"#,##0", u"-1,000" },
        { 0.0, u"#,##0", u"0" },
        { 123456789.0, u"#,0", u"123,456,789" },
        { 1234567.0, u"#,##0,", u"1,235" },
        { 1900000.0, u"0,,", u"2" },
        { 1900000.0, u"0,,.0", u"1.9" },
        { 100000000.0, u"##0,,", u"100" },
        { 1234.0, u"0.00,", u"1234.00" },
    };
    expectFormats(cases);
}

TEST(Format, PercentAndExponent)
{
    // "%" multiplies by 100. "E+" always writes the exponent sign and "E-" only a minus. Zeros
    // after it set the minimum exponent digits, which grow to three for 1e-300. Integer
    // placeholders before the point set the mantissa width: 12345 with "00.0E+00" is 12.3E+03.
    // 9.999 rounds to 10.00 and renormalizes to 1.00E+01.
    const Case cases[] = {
        { 0.5, u"0%", u"50%" },
        { 0.125, u"0%", u"13%" },
        { 1.0, u"0%", u"100%" },
        { -0.25, u"0%", u"-25%" },
        { 0.0, u"0%", u"0%" },
        { 0.12345, u"0.00%", u"12.35%" },
        { 1000.0, u"0.00E+00", u"1.00E+03" },
        { 0.001, u"0.00E+00", u"1.00E-03" },
        { 123456.0, u"0.00E+00", u"1.23E+05" },
        { 1.0, u"0.00E+00", u"1.00E+00" },
        { 0.0, u"0.00E+00", u"0.00E+00" },
        { -98765.0, u"0.00E+00", u"-9.88E+04" },
        { 9.999, u"0.00E+00", u"1.00E+01" },
        { 1.5e-300, u"0.00E+00", u"1.50E-300" },
        { 1e20, u"0.00E+00", u"1.00E+20" },
        { 12345.0, u"0.0e-0", u"1.2e4" },
        { 0.00012, u"0.0e-0", u"1.2e-4" },
        { 12345.0, u"00.0E+00", u"12.3E+03" },
        { 0.5, u"0.00E-00", u"5.00E-01" },
    };
    expectFormats(cases);
}

TEST(Format, LiteralsQuotedTextAndEscapes)
{
    // Quotes and backslash make literals, and an escaped or quoted ";" does not split sections. A
    // backslash inside quotes is printed as is. Too few digits leave "#" positions empty, so
    // 1234567 prints "()". A minus goes before leading literals (-$10). A negative section that
    // exists prints no minus of its own, hence "12.00 DR".
    const Case cases[] = {
        { 5.0, u"\"Total: \"0.00", u"Total: 5.00" },
        { 19.0, u"\\#0\\#", u"#19#" },
        { 19.0, u"\"##\"0\"##\"", u"##19##" },
        { 5551234567.0, u"(###) ###-####", u"(555) 123-4567" },
        { 1234567.0, u"(###) ###-####", u"() 123-4567" },
        { 3.0, u"0 \"kg\"", u"3 kg" },
        { 10.0, u"$#", u"$10" },
        { -10.0, u"$#", u"-$10" },
        { 5.0, u"+0;-0", u"+5" },
        { -5.0, u"+0;-0", u"-5" },
        { -12.0, u"0.00 \"CR\";0.00 \"DR\"", u"12.00 DR" },
        { 12.0, u"0.00 \"CR\";0.00 \"DR\"", u"12.00 CR" },
        { 1234.0, u"00-00", u"12-34" },
        { 7.0, u"0\\;0", u"0;7" },
        { 7.0, u"\"a;b\"0", u"a;b7" },
        { 1.5, u"0.0 \"m\\s\"", u"1.5 m\\s" },
    };
    expectFormats(cases);
}

TEST(Format, SectionsForNegativeZeroAndNull)
{
    // Sections are positive, negative, zero and Null. With three sections a Null prints nothing.
    // An empty negative section falls back to the first with a minus. A fifth section is ignored,
    // and Empty counts as zero.
    const Case cases[] = {
        { 1234.5, u"$#,##0.00;($#,##0.00);\"Zero\"", u"$1,234.50" },
        { -1234.5, u"$#,##0.00;($#,##0.00);\"Zero\"", u"($1,234.50)" },
        { 0.0, u"$#,##0.00;($#,##0.00);\"Zero\"", u"Zero" },
        { Variant::null(), u"$#,##0.00;($#,##0.00);\"Zero\"", u"" },
        { Variant::null(), u"0;(0);\"Zero\";\"n/a\"", u"n/a" },
        { 0.0, u"0;(0)", u"0" },
        { -5.0, u"0.00;;\"nil\"", u"-5.00" },
        { 0.0, u"0.00;;\"nil\"", u"nil" },
        { -5.0, u"0;(0);\"z\";\"n\";\"ignored\"", u"(5)" },
        { Variant(), u"0;(0);\"none\"", u"none" },
    };
    expectFormats(cases);
}

TEST(Format, ValuesOfEveryType)
{
    // Empty formats as 0 and Null as "". True is -1, so it takes the negative section. Currency
    // holds ten-thousandths: 12345678 is 1234.5678 and 25000 is 2.5, rounded to 3. Single 0.1f
    // prints as 0.1 padded, not its binary expansion. Numeric text is formatted as a number and
    // other text is returned unchanged. Date patterns parse date text or a serial, while a numeric
    // pattern leaves date text alone.
    const Case cases[] = {
        { Variant(), u"0.00", u"0.00" },
        { Variant::null(), u"0.00", u"" },
        { true, u"0", u"-1" },
        { false, u"0", u"0" },
        { true, u"0;(0)", u"(1)" },
        { uint8_t { 7 }, u"00", u"07" },
        { int16_t { -32768 }, u"0", u"-32768" },
        { int16_t { -42 }, u"00000", u"-00042" },
        { int32_t { 2147483647 }, u"#,##0", u"2,147,483,647" },
        { int32_t { -2147483647 - 1 }, u"#,##0", u"-2,147,483,648" },
        { 1.1f, u"0.00", u"1.10" },
        { 0.1f, u"0.000000000", u"0.100000000" },
        { Currency { 12345678 }, u"#,##0.00", u"1,234.57" },
        { Currency { 10050 }, u"0.00", u"1.01" },
        { Currency { 25000 }, u"0", u"3" },
        { Currency { -5 }, u"0.0000", u"-0.0005" },
        { u"12.5", u"0.00", u"12.50" },
        { u"-3", u"0;(0)", u"(3)" },
        { u"abc", u"0.00", u"abc" },
        { u"", u"0.00", u"" },
        { makeDate(2024, 1, 5), u"0", u"45296" },
        { makeDate(2024, 1, 5, 12), u"0.00", u"45296.50" },
        { 45296.0, u"dd-mm-yyyy", u"05-01-2024" },
        { 0.0, u"dd-mm-yyyy", u"30-12-1899" },
        { u"2024-01-05", u"dd-mmm-yyyy", u"05-Jan-2024" },
        { u"05/01/2024 13:45", u"hh:nn", u"13:45" },
        { u"45296", u"dd-mm-yyyy", u"05-01-2024" },
        { u"not a date", u"dd-mm-yyyy", u"not a date" },
        { u"2024-01-05", u"0", u"2024-01-05" },
    };
    expectFormats(cases);
}

TEST(Format, EmptyPatternGivesTheGeneralText)
{
    // With no pattern, Booleans print as True/False rather than -1/0. 1e15 switches to exponent
    // form, Currency keeps all four decimals, and Dates print as formatDate writes them.
    const Case cases[] = {
        { Variant(), u"", u"" },
        { Variant::null(), u"", u"" },
        { true, u"", u"True" },
        { false, u"", u"False" },
        { 42.0, u"", u"42" },
        { -7.0, u"", u"-7" },
        { 1234.5, u"", u"1234.5" },
        { 0.5, u"", u"0.5" },
        { -0.25, u"", u"-0.25" },
        { 1e15, u"", u"1E+15" },
        { 0.5f, u"", u"0.5" },
        { int32_t { -12 }, u"", u"-12" },
        { Currency { 12345678 }, u"", u"1234.5678" },
        { u"0.5", u"", u"0.5" },
        { u"abc", u"", u"abc" },
        { makeDate(2024, 1, 5), u"", u"05-01-2024" },
        { makeDate(2024, 1, 5, 13, 45, 30), u"", u"05-01-2024 13:45:30" },
    };
    expectFormats(cases);
}

TEST(Format, NamedNumberFormats)
{
    // Named formats match regardless of case. Yes/No, True/False and On/Off test for nonzero,
    // leave text unchanged and print Null as "". General Number prints True as -1 and a date as
    // its serial.
    const Case cases[] = {
        { 1234.5, u"General Number", u"1234.5" },
        { 0.5, u"General Number", u"0.5" },
        { -3.0, u"General Number", u"-3" },
        { 1e15, u"General Number", u"1E+15" },
        { true, u"General Number", u"-1" },
        { u"12", u"General Number", u"12" },
        { u"abc", u"General Number", u"abc" },
        { Variant::null(), u"General Number", u"" },
        { makeDate(2024, 1, 5, 12), u"General Number", u"45296.5" },
        { 1234.5, u"Currency", u"$1,234.50" },
        { -1234.5, u"Currency", u"($1,234.50)" },
        { 0.0, u"Currency", u"$0.00" },
        { 1234.567, u"Fixed", u"1234.57" },
        { -0.5, u"Fixed", u"-0.50" },
        { 0.0, u"Fixed", u"0.00" },
        { 1234567.891, u"Standard", u"1,234,567.89" },
        { -0.5, u"Standard", u"-0.50" },
        { 0.5, u"Percent", u"50.00%" },
        { 0.12345, u"Percent", u"12.35%" },
        { 1234.5, u"Scientific", u"1.23E+03" },
        { 1235.0, u"Scientific", u"1.24E+03" },
        { 0.0, u"Yes/No", u"No" },
        { 5.0, u"Yes/No", u"Yes" },
        { -1.0, u"Yes/No", u"Yes" },
        { true, u"Yes/No", u"Yes" },
        { false, u"Yes/No", u"No" },
        { Variant::null(), u"Yes/No", u"" },
        { u"abc", u"Yes/No", u"abc" },
        { 0.0, u"True/False", u"False" },
        { 2.0, u"True/False", u"True" },
        { 0.0, u"On/Off", u"Off" },
        { 1.0, u"On/Off", u"On" },
        { 1234.567, u"fixed", u"1234.57" },
        { 1234.5, u"CURRENCY", u"$1,234.50" },
    };
    expectFormats(cases);
}

TEST(Format, DatePlaceholders)
{
    // "y" is the day of the year (31 + 29 + 5 = 65 in leap 2024). "q" is the quarter. "w" is the
    // weekday counted from Sunday = 1, so Tuesday is 3. "ww" is the week of the year, starting
    // Sunday with 1 January in week 1, so Sunday 7 January is week 2. Placeholders ignore case.
    const Case cases[] = {
        { tuesdayAfternoon, u"dd-mmm-yyyy", u"05-Mar-2024" },
        { tuesdayAfternoon, u"dd/mm/yyyy", u"05/03/2024" },
        { tuesdayAfternoon, u"mmm-yy", u"Mar-24" },
        { tuesdayAfternoon, u"d", u"5" },
        { tuesdayAfternoon, u"dd", u"05" },
        { tuesdayAfternoon, u"ddd", u"Tue" },
        { tuesdayAfternoon, u"dddd", u"Tuesday" },
        { tuesdayAfternoon, u"m", u"3" },
        { tuesdayAfternoon, u"mm", u"03" },
        { tuesdayAfternoon, u"mmm", u"Mar" },
        { tuesdayAfternoon, u"mmmm", u"March" },
        { tuesdayAfternoon, u"yy", u"24" },
        { tuesdayAfternoon, u"yyyy", u"2024" },
        { tuesdayAfternoon, u"y", u"65" },
        { tuesdayAfternoon, u"q", u"1" },
        { tuesdayAfternoon, u"w", u"3" },
        { tuesdayAfternoon, u"ww", u"10" },
        { tuesdayAfternoon, u"DD-MMM-YYYY", u"05-Mar-2024" },
        { tuesdayAfternoon, u"dddd, mmmm d, yyyy", u"Tuesday, March 5, 2024" },
        { tuesdayAfternoon, u"\"Date: \"dd-mm-yyyy", u"Date: 05-03-2024" },
        { tuesdayAfternoon, u"\\d\\a\\y d", u"day 5" },
        { makeDate(2005, 11, 20), u"yy", u"05" },
        { makeDate(2005, 11, 20), u"q", u"4" },
        { makeDate(1899, 12, 30), u"dd-mm-yyyy", u"30-12-1899" },
        { makeDate(1850, 7, 4), u"dd-mmm-yyyy", u"04-Jul-1850" },
        { makeDate(2024, 1, 1), u"ww", u"1" },
        { makeDate(2024, 1, 7), u"ww", u"2" },
        { makeDate(2024, 12, 31), u"y", u"366" },
    };
    expectFormats(cases);
}

TEST(Format, TimePlaceholdersAndTheTwelveHourClock)
{
    // "mm" right after an hour or before seconds means minutes. The AM/PM marker keeps the
    // pattern's letter case. The 12-hour clock writes hour 0 as 12 AM and noon as 12 PM.
    const Case cases[] = {
        { tuesdayAfternoon, u"hh:nn:ss", u"14:07:09" },
        { tuesdayAfternoon, u"h:n:s", u"14:7:9" },
        { tuesdayAfternoon, u"hh:mm:ss", u"14:07:09" },
        { tuesdayAfternoon, u"h:mm AM/PM", u"2:07 PM" },
        { tuesdayAfternoon, u"h:mm am/pm", u"2:07 pm" },
        { tuesdayAfternoon, u"h A/P", u"2 P" },
        { tuesdayAfternoon, u"h a/p", u"2 p" },
        { tuesdayAfternoon, u"mm:ss", u"07:09" },
        { tuesdayAfternoon, u"dd/mm/yyyy hh:mm", u"05/03/2024 14:07" },
        { makeDate(2024, 3, 5, 0, 30), u"hh:nn AM/PM", u"12:30 AM" },
        { makeDate(2024, 3, 5, 12, 0), u"hh:nn AM/PM", u"12:00 PM" },
        { makeDate(2024, 3, 5, 9, 5), u"h:nn AM/PM", u"9:05 AM" },
        { makeDate(2024, 3, 5, 9, 5), u"hh:nn", u"09:05" },
        { 0.75, u"hh:nn", u"18:00" },
    };
    expectFormats(cases);
}

TEST(Format, NamedDateFormats)
{
    // Named date forms have fixed English layouts. General Date drops the midnight time or the
    // day-0 date, like formatDate.
    const Case cases[] = {
        { tuesdayAfternoon, u"General Date", u"05-03-2024 14:07:09" },
        { makeDate(2024, 3, 5), u"General Date", u"05-03-2024" },
        { 0.75, u"General Date", u"18:00:00" },
        { u"abc", u"General Date", u"abc" },
        { Variant::null(), u"General Date", u"" },
        { tuesdayAfternoon, u"Long Date", u"Tuesday, March 5, 2024" },
        { tuesdayAfternoon, u"Medium Date", u"05-Mar-24" },
        { tuesdayAfternoon, u"Short Date", u"05-03-2024" },
        { tuesdayAfternoon, u"Long Time", u"14:07:09" },
        { tuesdayAfternoon, u"Medium Time", u"02:07 PM" },
        { tuesdayAfternoon, u"Short Time", u"14:07" },
        { 45296.0, u"Medium Date", u"05-Jan-24" },
        { Variant::null(), u"Medium Date", u"" },
    };
    expectFormats(cases);
}

TEST(Format, EnglishNamesOfEveryMonthAndDay)
{
    const char16_t* const months[] = { u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
        u"September", u"October", u"November", u"December" };
    // Day 15 of each month in a non-leap year; "mmm" must be the first three letters of the full
    // name.
    for (int month = 1; month <= 12; ++month) {
        const Date date = makeDate(2023, month, 15);
        const std::u16string name = months[month - 1];
        EXPECT_EQ(toUtf8(Format(date, u"mmmm")), toUtf8(name)) << month;
        EXPECT_EQ(toUtf8(Format(date, u"mmm")), toUtf8(name.substr(0, 3))) << month;
    }
    // 3 March 2024 was a Sunday.
    const char16_t* const days[]
        = { u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday" };
    for (int day = 0; day < 7; ++day) {
        // Steps through the week from Sunday, so "w" must run 1 to 7.
        const Date date = makeDate(2024, 3, 3 + day);
        const std::u16string name = days[day];
        EXPECT_EQ(toUtf8(Format(date, u"dddd")), toUtf8(name)) << day;
        EXPECT_EQ(toUtf8(Format(date, u"ddd")), toUtf8(name.substr(0, 3))) << day;
        EXPECT_EQ(toUtf8(Format(date, u"w")), std::to_string(day + 1)) << day;
    }
}

TEST(Format, ObjectsFormatTheirDefaultValue)
{
    // The object is held through a shared_ptr in the Variant, and Format reads its default member.
    // With the pattern left out, the value gets the general text 12.5.
    const Variant field(std::shared_ptr<Object>(std::make_shared<ValueObject>(12.5)));
    EXPECT_EQ(toUtf8(Format(field, u"0.00")), "12.50");
    EXPECT_EQ(toUtf8(Format(field)), "12.5");
}

TEST(Format, RaisesForValuesItCannotFormat)
{
    struct ErrorCase {
        Variant value;
        const char16_t* pattern;
        int error;
    };
    // A null object gives ObjectNotSet. Arrays and Missing give TypeMismatch. Numbers outside the
    // date range under a date pattern, and text beyond the double range, give Overflow.
    const ErrorCase cases[] = {
        { Variant(std::shared_ptr<Object>()), u"0", err::ObjectNotSet },
        { Variant(SafeArray { 0, { Variant(1.0) } }), u"0", err::TypeMismatch },
        { Variant::missing(), u"", err::TypeMismatch },
        { 1e10, u"dd-mm-yyyy", err::Overflow },
        { -1e10, u"General Date", err::Overflow },
        { u"1e400", u"0", err::Overflow },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { Format(c.value, c.pattern); }), c.error)
            << testing::PrintToString(c.value) << " with \"" << toUtf8(c.pattern) << "\"";
    }
}

TEST(Format, HugeDateSerialIsRefusedBeforeTheCalendarOverflows)
{
    struct SerialCase {
        double serial;
        const char16_t* pattern;
    };
    // Serials outside the date range, including NaN and both infinities, raise Overflow for date
    // patterns, named date formats, and the empty pattern used for Dates. 2958466 is the first day
    // past the upper limit.
    const SerialCase cases[] = {
        { 4e52, u"-M" },
        { -1e300, u"dd-mm-yyyy" },
        { std::numeric_limits<double>::quiet_NaN(), u"yyyy" },
        { std::numeric_limits<double>::infinity(), u"General Date" },
        { 2958466.0, u"dd-mm-yyyy" },  // 1 January 10000
        { -657435.0, u"Long Date" },  // 31 December 99
        // Written as CStr writes dates.
        { std::numeric_limits<double>::infinity(), u"" },
        { -4e52, u"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { Format(Variant(Date { c.serial }), c.pattern); }), err::Overflow)
            << c.serial << " with \"" << toUtf8(c.pattern) << "\"";
    }
    // The last accepted day still formats, so the limit is inclusive.
    EXPECT_EQ(toUtf8(Format(Variant(Date { 2958465.0 }), u"dd-mm-yyyy")), "31-12-9999");
}

}  // namespace
}  // namespace vm::automation
