/*
 * Implements the platform's conversions between variant values, numbers, text and dates, along
 * with the rounding, Str, Val and comparison helpers built on them. CDbl is the hub: CSng, CInt,
 * CLng, CByte, CBool and CCur start from its double and then round or range-check it. It reads
 * text first through parseNumber and then through parseDate. CStr goes the other way through the
 * format functions, and coerce picks one C function by target type. CDbl, CStr and compareVariants
 * unwrap objects through their default value, and failures leave through raise with a platform
 * error number.
 */
#include "automation/Conversions.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "automation/AutomationError.h"
#include "automation/Object.h"
#include "automation/Text.h"

namespace vm::automation {

namespace {

// The blanks parseNumber strips at both ends and Val drops anywhere; other whitespace, such as a
// form feed, is not one.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Gives the value 0 to 15 of a hexadecimal digit, or -1. Callers compare the result against their
// radix, so in an octal literal the digits 8 and 9 end the number like any other character.
int hexDigit(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// "&H" and "&O" literals: up to 4 hexadecimal digits are a 16-bit value, more a 32-bit
// one, so "&HFFFF" is -1 as on the platform.
std::optional<double> radixLiteral(std::u16string_view text, size_t* consumed)
{
    // Only a text starting with '&' and a kind letter can be a literal; anything else falls back
    // to the caller's ordinary number reading.
    if (text.size() < 2 || text[0] != u'&')
        return std::nullopt;
    const char16_t kind = toUpper(text[1]);
    // The kind letter is upper-cased first, so "&h1f" and "&H1F" read alike; any letter other than
    // H or O is not a literal.
    const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (radix == 0)
        return std::nullopt;
    uint64_t value = 0;
    size_t i = 2;
    int digits = 0;
    // Reading stops at the first character that is not a digit of this radix, and `consumed` tells
    // the caller how far it got.
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0 || d >= radix)
            break;
        value = value * radix + d;
        ++digits;
        // The check runs after each digit, while the value can still only be 16 times a 32-bit
        // number plus 15 and so fits 64 bits: "&H100000000" raises 6 on its ninth digit.
        if (value > 0xFFFFFFFFull)
            raise(err::Overflow);
    }
    *consumed = i;
    // "&H" with no digits reads as 0 with `consumed` at 2; parseNumber refuses that case, while
    // Val accepts it.
    if (digits == 0)
        return 0.0;
    // The width comes from the digit count for hexadecimal and from the value for octal: "&HFFFF"
    // is 4 digits, so it becomes int16 -1. "&H0FFFF" has 5 digits and stays 65535 as a 32-bit
    // value. "&O177777" is 65535 and so also gives -1.
    if (value <= 0xFFFF && (radix == 16 ? digits <= 4 : value <= 0xFFFF))
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// The number a whole text stands for, as CDbl reads it: blanks around it, a sign,
// digits with thousands commas, a decimal point, an exponent, or an &H/&O literal.
std::optional<double> parseNumber(std::u16string_view text)
{
    text = trim(text);
    // These loops strip space, tab, CR and LF at both ends, whatever trim has already removed.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    size_t consumed = 0;
    // Text that starts like a literal must be exactly one literal with at least one digit: "&H"
    // and "&H1G" give no number, rather than being read some other way.
    if (auto literal = radixLiteral(text, &consumed)) {
        if (consumed == text.size() && consumed > 2)
            return literal;
        return std::nullopt;
    }
    std::string plain;
    size_t i = 0;
    if (text[i] == u'+' || text[i] == u'-')
        plain += static_cast<char>(text[i++]);
    bool digits = false;
    // A comma is dropped only after a digit, so "1,234" reads 1234 and so does "1,,234". A leading
    // ",5" stops at the comma and ends with no number.
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            plain += static_cast<char>(text[i]);
            digits = true;
        } else if (text[i] == u',' && digits) {
            continue;
        } else {
            break;
        }
    }
    // A fraction alone counts as digits, so ".5" is 0.5. "5." is also accepted, because strtod
    // reads the trailing point.
    if (i < text.size() && text[i] == u'.') {
        plain += '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            plain += static_cast<char>(text[i]);
            digits = true;
        }
    }
    // A sign or a point alone, such as "-" or ".", is not a number.
    if (!digits)
        return std::nullopt;
    // E and D both start an exponent. An exponent letter without digits after it ("1e", "1e+")
    // makes the whole text not a number, unlike in Val.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++]);
        bool expDigits = false;
        for (; j < text.size() && isDigit(text[j]); ++j) {
            exponent += static_cast<char>(text[j]);
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
        plain += exponent;
        i = j;
    }
    // Any character left unread makes the text not a number: "12abc" fails here.
    if (i != text.size())
        return std::nullopt;
    // `plain` holds only ASCII digits, a sign, a point and "e", so strtod reads it whole. A result
    // too large for a double, such as "1e400", raises 6 instead of returning infinity.
    const double value = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(value))
        raise(err::Overflow);
    return value;
}

// Declared ahead because CDbl reads date text; the definition is in the second anonymous namespace
// further down.
std::optional<Date> parseDate(std::u16string_view text);

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The caller's rounding mode is
// restored afterwards, so other floating-point code keeps its own mode.
double roundHalfEven(double value)
{
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return r;
}

// The Boolean shortcut skips the range check, so True would become -1 converted to Target; CByte
// refuses that case before calling in.
template <typename Target> Target wholeNumber(const Variant& value)
{
    if (value.type() == VarType::Boolean)
        return static_cast<Target>(value.boolean() ? -1 : 0);
    const double r = roundHalfEven(CDbl(value));
    // Rounding happens before the range test, so for int16_t 32767.4 passes and 32767.5 rounds to
    // 32768 and raises 6. The negated test also refuses NaN.
    if (!(r >= static_cast<double>(std::numeric_limits<Target>::min())
            && r <= static_cast<double>(std::numeric_limits<Target>::max())))
        raise(err::Overflow);
    return static_cast<Target>(r);
}

}  // namespace

// Int(-2.5) is -3 while Fix(-2.5) is -2; both return positive values unchanged apart from the
// fraction.
double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

double Round(double value, int digits)
{
    // Negative digits raise 5. Beyond 22 digits, or for infinity and NaN, the value comes back
    // unchanged, as it does when scaling overflows.
    if (digits < 0)
        raise(err::InvalidProcedureCall);
    if (digits > 22 || !std::isfinite(value))
        return value;
    const double factor = std::pow(10.0, digits);
    const double scaled = value * factor;
    if (!std::isfinite(scaled))
        return value;
    // Halves go to the even neighbour by looking at whether `below` is odd. 2.5 gives below 2,
    // rest 0.5, even, so 2. -2.5 gives below -3, rest 0.5, and fmod(-3, 2) is -1, so -2. `rest` is
    // the exact binary remainder, so a decimal half that a double cannot hold rounds by its stored
    // value.
    const double below = std::floor(scaled);
    const double rest = scaled - below;
    double rounded = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1;
    return rounded / factor;
}

// Only number text counts: date text such as "12:30" gives false here, though CDbl reads it
// through parseDate.
bool isNumericText(std::u16string_view text)
{
    try {
        return parseNumber(text).has_value();
    } catch (const AutomationError&) {
        return true;  // a number, only too large
    }
}

// True is -1, as everywhere on the platform. Currency is a count of ten-thousandths, so a scaled
// 25000 gives 2.5.
double CDbl(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return 0;
    case VarType::Null: raise(err::InvalidUseOfNull);
    case VarType::Boolean: return value.boolean() ? -1 : 0;
    case VarType::Byte: return value.byte();
    case VarType::Integer: return value.integer();
    case VarType::Long: return value.longValue();
    case VarType::Single: return value.single();
    case VarType::Double: return value.doubleValue();
    case VarType::Currency: return static_cast<double>(value.currency().scaled) / 10000.0;
    case VarType::Date: return value.date().serial;
    // Number text wins over date text. Only text that is no number, such as "12:30" (0.5208... of
    // day 0), is tried as a date, and text that is neither raises 13.
    case VarType::String:
        if (auto number = parseNumber(value.string()))
            return *number;
        if (auto date = parseDate(value.string()))
            return date->serial;
        raise(err::TypeMismatch);
    // An object stands for its default value, converted again from the top, so a chain of objects
    // unwraps until a plain value appears. An empty object reference raises 91.
    case VarType::Object:
        if (!value.object())
            raise(err::ObjectNotSet);
        return CDbl(value.object()->defaultValue());
    case VarType::Array:
    case VarType::Missing: raise(err::TypeMismatch);
    }
    // Reached only for a type value outside the enumerators.
    raise(err::TypeMismatch);
}

float CSng(const Variant& value)
{
    const double d = CDbl(value);
    if (std::fabs(d) > std::numeric_limits<float>::max())
        raise(err::Overflow);
    return static_cast<float>(d);
}

int16_t CInt(const Variant& value)
{
    return wholeNumber<int16_t>(value);
}

int32_t CLng(const Variant& value)
{
    return wholeNumber<int32_t>(value);
}

uint8_t CByte(const Variant& value)
{
    // The check is needed because wholeNumber turns True into -1 without a range check, and as
    // uint8_t that would come out as 255. False still passes and gives 0.
    if (value.type() == VarType::Boolean && value.boolean())
        raise(err::Overflow);  // True is -1
    return wholeNumber<uint8_t>(value);
}

// Text "True" and "False" match in any case after trim. Any other text goes through CDbl, so "0"
// is false, "2" true and "abc" raises 13.
bool CBool(const Variant& value)
{
    if (value.type() == VarType::String) {
        const auto text = trim(value.string());
        if (equalsIgnoreCase(text, u"True"))
            return true;
        if (equalsIgnoreCase(text, u"False"))
            return false;
    }
    if (value.type() == VarType::Boolean)
        return value.boolean();
    // Any value that is not zero is true, so -0.5 and a date at noon are both true.
    return CDbl(value) != 0;
}

Currency CCur(const Variant& value)
{
    if (value.type() == VarType::Currency)
        return value.currency();
    // A Currency value keeps its exact count. Others are rounded to four decimals, halves to even:
    // 1.5 becomes the count 15000.
    const double scaled = roundHalfEven(CDbl(value) * 10000.0);
    // The bound is 2^63, so the cast below stays inside int64_t: exactly -2^63 is refused too, and
    // NaN fails the negated test.
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        raise(err::Overflow);
    return Currency { static_cast<int64_t>(scaled) };
}

Date CDate(const Variant& value)
{
    // Text is read only as a date, never as a number: "45000" is tried as a time, its hour 45 is
    // refused, and it raises 13.
    if (value.type() == VarType::String) {
        if (auto date = parseDate(value.string()))
            return *date;
        raise(err::TypeMismatch);
    }
    // The platform's dates run from the year 100 to the year 9999. A Date variant is
    // checked too: one made from any double would take the calendar arithmetic past the
    // range of its integers. NaN fails both comparisons and is refused as well.
    const double serial = value.type() == VarType::Date ? value.date().serial : CDbl(value);
    // -657434 is the serial of 1 January 100 and 2958466 that of 1 January 10000, which is
    // excluded. Every time on 31 December 9999 still passes.
    if (!(serial >= -657434.0 && serial < 2958466.0))
        raise(err::Overflow);
    return Date { serial };
}

std::u16string formatDouble(double value)
{
    // The zero check makes -0.0 print as "0" instead of "-0".
    if (value == 0)
        return u"0";
    char buffer[64];
    // %G drops trailing zeros and switches to exponent form from 1E+15 up and below 0.0001, so 0.1
    // + 0.2 prints as "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return ascii(buffer);  // %G writes "1E+15", as the platform does
}

std::u16string formatSingle(float value)
{
    if (value == 0)
        return u"0";
    char buffer[64];
    // The float is widened for printf. With 7 significant digits the exponent form already starts
    // at 1E+07.
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return ascii(buffer);  // %G writes "1E+15", as the platform does
}

std::u16string formatCurrency(Currency value)
{
    const bool negative = value.scaled < 0;
    // Negating in unsigned arithmetic keeps the most negative count representable.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.scaled) : static_cast<uint64_t>(value.scaled);
    std::string text = std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // The fraction is padded to four digits and then loses trailing zeros: a count of -12500
        // gives "1" and "2500" → "25", so "-1.25". A count of 5 gives "0.0005".
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return ascii(negative ? "-" + text : text);
}

// makeDate(1899, 12, 30) gives 0: y 1899, era 4, yoe 299, doy 304, doe 109511, days1970 -25569,
// plus 25569 is 0.
Date makeDate(int year, int month, int day, int hour, int minute, int second)
{
    // Days from civil (proleptic Gregorian), counted from 1899-12-30.
    const int y = year - (month <= 2 ? 1 : 0);
    // Years counted from March put the leap day last in the year, and the era division rounds down
    // for negative years too.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = static_cast<long>(era) * 146097 + doe - 719468;
    const double days = static_cast<double>(days1970 + 25569);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before day 0 the time is stored as a magnitude away from zero, so 29 December 1899 at 06:00
    // is -1.25. splitDate reads it back the same way.
    return Date { days >= 0 ? days + time : days - time };
}

DateParts splitDate(Date value)
{
    // Further from day 0 the year would not fit an int; NaN fails the comparison too.
    constexpr double splittableDays = 7e11;
    if (!(std::fabs(value.serial) < splittableDays))
        raise(err::Overflow);
    // Truncating towards zero, with the time taken as an absolute value, undoes makeDate: -1.25
    // gives day -1 and a time of 0.25.
    double days = std::trunc(value.serial);
    double time = std::fabs(value.serial - days);
    long seconds = std::lround(time * 86400.0);
    // The time runs forward from the day's start on both sides of day 0, so a time
    // that rounds up to midnight always moves to the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    // Moves day 0 of the platform onto a count from 1 March of year 0, which the era arithmetic
    // below expects. Serial 0.5 comes out as 1899-12-30 12:00:00.
    long z = static_cast<long>(days) - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return DateParts { year, month, day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
        static_cast<int>(seconds % 60) };
}

std::u16string formatDate(Date value)
{
    const DateParts p = splitDate(value);
    char buffer[64];
    std::string text;
    // Day 0 is the platform's "no date": even at midnight it shows as a time.
    const bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    // Only the rounded seconds count, so a serial less than half a second past midnight shows no
    // time: 1.0 prints "31-12-1899" and 0 prints "00:00:00".
    const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    if (hasDate) {
        std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", p.day, p.month, p.year);
        text = buffer;
    }
    if (hasTime || !hasDate) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
        text += (text.empty() ? "" : " ") + std::string(buffer);
    }
    return ascii(text);
}

namespace {

// Reads up to `maxDigits` digits at `pos`; -1 when there are none.
int readNumber(std::u16string_view text, size_t& pos, int maxDigits)
{
    int value = 0;
    int count = 0;
    // The digit cap lets a longer run stop partway, so "20240" reads 2024 and leaves the last 0
    // for the caller to reject.
    while (pos < text.size() && isDigit(text[pos]) && count < maxDigits) {
        value = value * 10 + (text[pos++] - u'0');
        ++count;
    }
    return count == 0 ? -1 : value;
}

// The table allows 29 days in February and the line below narrows that to leap years, so
// 2100-02-29 is refused and 2000-02-29 accepted. Years run only from 100 to 9999.
bool validDate(int year, int month, int day)
{
    static constexpr int lengths[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > lengths[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

// Dates as "yyyy-mm-dd", "dd-mm-yyyy" or "dd/mm/yyyy", each with an optional
// "hh:nn[:ss]" time, or a time alone.
std::optional<Date> parseDate(std::u16string_view text)
{
    text = trim(text);
    size_t pos = 0;
    // Day 0 is the default, so a time alone becomes a fraction of day 0.
    int year = 1899, month = 12, day = 30;
    const int first = readNumber(text, pos, 4);
    if (first < 0)
        return std::nullopt;
    // Exactly four leading digits mark a year-first date. With one or two digits the year must
    // come last and be four digits long, so "06-05-24" is refused.
    const bool yearFirst = pos == 4;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'/')) {
        const char16_t separator = text[pos++];
        const int second = readNumber(text, pos, 2);
        // The second separator must repeat the first: "2024-05/06" fails.
        if (second < 0 || pos >= text.size() || text[pos] != separator)
            return std::nullopt;
        ++pos;
        const size_t thirdStart = pos;
        const int third = readNumber(text, pos, 4);
        // A year-first date takes its day through the same four-digit read, so "2024-05-0612"
        // reads day 612 and validDate refuses it.
        if (third < 0 || (!yearFirst && pos - thirdStart != 4))
            return std::nullopt;
        if (yearFirst)
            year = first, month = second, day = third;
        else
            day = first, month = second, year = third;
        if (!validDate(year, month, day))
            return std::nullopt;
        // Only spaces may separate the date from a time, so "2024-05-06T10:00" fails at the T.
        while (pos < text.size() && text[pos] == u' ')
            ++pos;
        if (pos == text.size())
            return makeDate(year, month, day);
    } else {
        // Without a date separator the whole text is read again as a time. "12:30" works, while
        // "2024" fails because 20 is not followed by a colon.
        pos = 0;
    }
    const int hour = readNumber(text, pos, 2);
    // The hour runs 0 to 23 and must be followed by a colon. The minute and second below run 0 to
    // 59, each with one or two digits, so "12:5" is five past twelve.
    if (hour < 0 || hour > 23 || pos >= text.size() || text[pos] != u':')
        return std::nullopt;
    ++pos;
    const int minute = readNumber(text, pos, 2);
    if (minute < 0 || minute > 59)
        return std::nullopt;
    int second = 0;
    if (pos < text.size() && text[pos] == u':') {
        ++pos;
        second = readNumber(text, pos, 2);
        if (second < 0 || second > 59)
            return std::nullopt;
    }
    // Text after the time, such as "12:30pm", refuses the whole text.
    if (pos != text.size())
        return std::nullopt;
    return makeDate(year, month, day, hour, minute, second);
}

}  // namespace

std::u16string CStr(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return {};
    case VarType::Null: raise(err::InvalidUseOfNull);
    case VarType::Boolean: return value.boolean() ? u"True" : u"False";
    case VarType::Byte: return ascii(std::to_string(value.byte()));
    case VarType::Integer: return ascii(std::to_string(value.integer()));
    case VarType::Long: return ascii(std::to_string(value.longValue()));
    case VarType::Single: return formatSingle(value.single());
    case VarType::Double: return formatDouble(value.doubleValue());
    case VarType::Currency: return formatCurrency(value.currency());
    case VarType::Date: return formatDate(value.date());
    case VarType::String: return value.string();
    case VarType::Object:
        if (!value.object())
            raise(err::ObjectNotSet);
        return CStr(value.object()->defaultValue());
    case VarType::Array:
    case VarType::Missing: raise(err::TypeMismatch);
    }
    raise(err::TypeMismatch);
}

// A Null target gives Null for any value, and an Empty or Missing target leaves the value
// untouched. Object and Array only check the kind, raising 13 for anything else.
Variant coerce(const Variant& value, VarType target)
{
    switch (target) {
    case VarType::Boolean: return CBool(value);
    case VarType::Byte: return CByte(value);
    case VarType::Integer: return CInt(value);
    case VarType::Long: return CLng(value);
    case VarType::Single: return CSng(value);
    case VarType::Double: return CDbl(value);
    case VarType::Currency: return CCur(value);
    case VarType::Date: return CDate(value);
    case VarType::String: return CStr(value);
    case VarType::Null: return Variant::null();
    case VarType::Object:
        if (value.isObject())
            return value;
        raise(err::TypeMismatch);
    case VarType::Array:
        if (value.isArray())
            return value;
        raise(err::TypeMismatch);
    case VarType::Empty:
    case VarType::Missing: return value;
    }
    return value;
}

Variant Str(const Variant& value)
{
    if (value.isNull())
        return Variant::null();
    // Number text is read first, so "1,000" gives " 1000"; text that is no number raises 13 in
    // CDbl.
    const Variant number = value.isString() ? Variant(CDbl(value)) : value;
    std::u16string text = CStr(number);
    if (number.type() == VarType::Boolean)
        return text;
    // Str writes fractions without the leading zero: " .5", "-.25".
    const size_t digits = text.front() == u'-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == u'0' && text[digits + 1] == u'.')
        text.erase(digits, 1);
    if (text.empty() || text.front() != u'-')
        text.insert(text.begin(), u' ');
    return text;
}

double Val(std::u16string_view text)
{
    std::u16string compact;
    compact.reserve(text.size());
    // Blanks are dropped everywhere before reading, so " 1 2 3" reads 123.
    for (char16_t c : text) {
        if (!isBlank(c))
            compact += c;
    }
    size_t consumed = 0;
    // A literal returns whatever digits it has, with trailing text ignored: "&HFFzz" is 255 and
    // "&H" alone is 0. More than eight hexadecimal digits raise 6.
    if (auto literal = radixLiteral(compact, &consumed))
        return *literal;
    std::string plain;
    size_t i = 0;
    if (i < compact.size() && (compact[i] == u'+' || compact[i] == u'-'))
        plain += static_cast<char>(compact[i++]);
    bool digits = false;
    for (; i < compact.size() && isDigit(compact[i]); ++i) {
        plain += static_cast<char>(compact[i]);
        digits = true;
    }
    if (i < compact.size() && compact[i] == u'.') {
        plain += '.';
        for (++i; i < compact.size() && isDigit(compact[i]); ++i) {
            plain += static_cast<char>(compact[i]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < compact.size() && (compact[i] == u'e' || compact[i] == u'E' || compact[i] == u'd' || compact[i] == u'D')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < compact.size() && (compact[j] == u'+' || compact[j] == u'-'))
            exponent += static_cast<char>(compact[j++]);
        bool expDigits = false;
        for (; j < compact.size() && isDigit(compact[j]); ++j) {
            exponent += static_cast<char>(compact[j]);
            expDigits = true;
        }
        // Unlike parseNumber, an exponent without digits is simply dropped, so "2e" is 2. Commas
        // are not skipped either, so "1,000" is 1.
        if (expDigits)
            plain += exponent;
    }
    const double value = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(value))
        raise(err::Overflow);
    return value;
}

// Each object with a reference is replaced by its default value before anything else is looked at.
std::optional<int> compareVariants(const Variant& a, const Variant& b)
{
    if (a.isObject() && a.object())
        return compareVariants(a.object()->defaultValue(), b);
    if (b.isObject() && b.object())
        return compareVariants(a, b.object()->defaultValue());
    if (a.isNull() || b.isNull())
        return std::nullopt;
    if (a.isArray() || b.isArray() || a.isMissing() || b.isMissing())
        raise(err::TypeMismatch);
    // Empty takes the kind of the other side: against "a" it is the text "", so it comes first.
    // Against a number, or against Empty, it is 0.
    const bool aText = a.isString() || (a.isEmpty() && b.isString());
    const bool bText = b.isString() || (b.isEmpty() && a.isString());
    if (aText && bText) {
        const std::u16string left = CStr(a);
        const std::u16string right = CStr(b);
        // Texts compare by UTF-16 units with case counting, so "B" comes before "a".
        return left < right ? -1 : left == right ? 0 : 1;
    }
    // Any text is greater than any number, whatever they hold: 5 against "1" gives -1.
    if (aText)
        return 1;
    if (bText)
        return -1;
    const double left = CDbl(a);
    const double right = CDbl(b);
    return left < right ? -1 : left == right ? 0 : 1;
}

}  // namespace vm::automation
