/*
 * Writes a date under one date section of a Format pattern. tokenize splits the section into
 * literals, AM/PM markers and runs of date letters, mapping each run by its letter and length to a
 * field. resolveMinutes then turns "m"/"mm" next to an hour or second into minutes.
 * formatDateSection splits the date once and derives the weekday, day of year and 12-hour clock
 * before writing the tokens in order.
 */
#include <cmath>

#include "automation/Conversions.h"
#include "automation/FormatPattern.h"
#include "automation/Text.h"

namespace vm::automation::format {

namespace {

constexpr std::u16string_view monthNames[] = { u"January", u"February", u"March", u"April", u"May", u"June", u"July",
    u"August", u"September", u"October", u"November", u"December" };
constexpr std::u16string_view dayNames[]
    = { u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday" };
// The "ddd" and "mmm" fields show the first three letters of the English names.
constexpr size_t shortNameLength = 3;

enum class Field {
    Literal,
    Day,
    Day2,
    DayName,
    DayFullName,
    Month,
    Month2,
    MonthName,
    MonthFullName,
    DayOfYear,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Quarter,
    Weekday,
    WeekOfYear,
    AmPm,
};

struct Token {
    Field field;
    std::u16string text;  // Literal: the text; AmPm: the morning marker
    std::u16string alt;  // AmPm: the afternoon marker
};

// d and m grow from number to padded number, short name and full name; y alone is the day of the
// year, two or three y's give two digits, more give four; any letter not listed is weekday alone
// and week of year when repeated.
Field fieldFor(char16_t letter, size_t run)
{
    switch (toLower(letter)) {
    case u'd': return run == 1 ? Field::Day : run == 2 ? Field::Day2 : run == 3 ? Field::DayName : Field::DayFullName;
    case u'm':
        return run == 1 ? Field::Month : run == 2 ? Field::Month2 : run == 3 ? Field::MonthName : Field::MonthFullName;
    case u'y': return run == 1 ? Field::DayOfYear : run < 4 ? Field::Year2 : Field::Year4;
    case u'h': return run == 1 ? Field::Hour : Field::Hour2;
    case u'n': return run == 1 ? Field::Minute : Field::Minute2;
    case u's': return run == 1 ? Field::Second : Field::Second2;
    case u'q': return Field::Quarter;
    default: return run == 1 ? Field::Weekday : Field::WeekOfYear;
    }
}

std::vector<Token> tokenize(std::u16string_view section)
{
    std::vector<Token> tokens;
    size_t pos = 0;
    while (pos < section.size()) {
        std::u16string literal;
        // Quoted text and escapes are tried first, then AM/PM markers, so their letters are never
        // read as date letters.
        if (takeLiteral(section, pos, literal)) {
            tokens.push_back({ Field::Literal, std::move(literal) });
        } else if (const size_t length = amPmLength(section, pos)) {
            const size_t half = length / 2;  // "AM/PM": 2, "A/P": 1
            // The morning marker precedes the slash and the afternoon marker follows it, both
            // copied in the pattern's letter case.
            tokens.push_back({ Field::AmPm, std::u16string(section.substr(pos, half)),
                std::u16string(section.substr(pos + half + 1, half)) });
            pos += length;
        } else if (isDateLetter(section[pos])) {
            const char16_t letter = toLower(section[pos]);
            size_t run = 0;
            // A run is consecutive letters equal ignoring case, so "Dd" counts as "dd".
            while (pos + run < section.size() && toLower(section[pos + run]) == letter)
                ++run;
            tokens.push_back({ fieldFor(letter, run) });
            pos += run;
        } else {
            tokens.push_back({ Field::Literal, std::u16string(1, section[pos++]) });
        }
    }
    return tokens;
}

bool isHour(Field field)
{
    return field == Field::Hour || field == Field::Hour2;
}

bool isSecond(Field field)
{
    return field == Field::Second || field == Field::Second2;
}

// "m" and "mm" mean minutes right after an hour or right before a second, literals
// between them aside ("hh:mm", "mm:ss").
void resolveMinutes(std::vector<Token>& tokens)
{
    // previous starts as a literal so a leading "m" is a month; literals are skipped both
    // backwards and forwards, so the colon in "hh:mm" does not separate the hour from "mm".
    Field previous = Field::Literal;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Field& field = tokens[i].field;
        if (field == Field::Literal)
            continue;
        if (field == Field::Month || field == Field::Month2) {
            Field next = Field::Literal;
            for (size_t j = i + 1; j < tokens.size() && next == Field::Literal; ++j)
                next = tokens[j].field;
            if (isHour(previous) || isSecond(next))
                field = field == Field::Month ? Field::Minute : Field::Minute2;
        }
        // The resolved field is recorded, so a minute is not taken as an hour and does not make a
        // following "m" a minute.
        previous = field;
    }
}

// Pads with zeros on the left up to width (7 with width 2 gives "07"); longer values are kept
// whole.
std::u16string number(long value, int width = 1)
{
    std::u16string text = ascii(std::to_string(value));
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), u'0');
    return text;
}

}  // namespace

std::u16string formatDateSection(Date value, std::u16string_view section)
{
    std::vector<Token> tokens = tokenize(section);
    resolveMinutes(tokens);
    // One AM/PM marker anywhere in the section switches every hour field to the 12-hour clock.
    bool twelveHour = false;
    for (const Token& token : tokens)
        twelveHour = twelveHour || token.field == Field::AmPm;

    const DateParts p = splitDate(value);
    // Day numbers come from the serial of the date's midnight, rounded to a whole day; 1 January
    // has day of year 1.
    const long dayNumber = std::lround(makeDate(p.year, p.month, p.day).serial);
    const long dayOfYear = dayNumber - std::lround(makeDate(p.year, 1, 1).serial) + 1;
    // Day 0 (1899-12-30) was a Saturday; weekdays count from 1 = Sunday.
    const auto weekdayOf = [](long day) { return ((day + 6) % 7 + 7) % 7 + 1; };
    // Day 0 gives ((0 + 6) % 7 + 7) % 7 + 1 = 7, Saturday; adding 7 before the second % keeps
    // serials before day 0 in range, so day -1 gives 6.
    const long weekday = weekdayOf(dayNumber);
    const long firstWeekday = weekdayOf(dayNumber - dayOfYear + 1);
    // Hour 0 shows as 12 and hour 13 as 1 on the 12-hour clock.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    const int hour = twelveHour ? hour12 : p.hour;

    std::u16string out;
    for (const Token& token : tokens) {
        switch (token.field) {
        case Field::Literal: out += token.text; break;
        case Field::Day: out += number(p.day); break;
        case Field::Day2: out += number(p.day, 2); break;
        case Field::DayName: out += dayNames[weekday - 1].substr(0, shortNameLength); break;
        case Field::DayFullName: out += dayNames[weekday - 1]; break;
        case Field::Month: out += number(p.month); break;
        case Field::Month2: out += number(p.month, 2); break;
        case Field::MonthName: out += monthNames[p.month - 1].substr(0, shortNameLength); break;
        case Field::MonthFullName: out += monthNames[p.month - 1]; break;
        case Field::DayOfYear: out += number(dayOfYear); break;
        case Field::Year2: out += number(p.year % 100, 2); break;
        case Field::Year4: out += number(p.year, 4); break;
        case Field::Hour: out += number(hour); break;
        case Field::Hour2: out += number(hour, 2); break;
        case Field::Minute: out += number(p.minute); break;
        case Field::Minute2: out += number(p.minute, 2); break;
        case Field::Second: out += number(p.second); break;
        case Field::Second2: out += number(p.second, 2); break;
        case Field::Quarter: out += number((p.month - 1) / 3 + 1); break;
        case Field::Weekday: out += number(weekday); break;
        // With 1 January on a Tuesday (3), day 5 gives (4 + 2) / 7 + 1 = 1 and day 6, the first
        // Sunday, gives (5 + 2) / 7 + 1 = 2.
        case Field::WeekOfYear: out += number((dayOfYear - 1 + firstWeekday - 1) / 7 + 1); break;
        // The marker follows the 24-hour value, so hours 0 to 11 take the morning marker.
        case Field::AmPm: out += p.hour < 12 ? token.text : token.alt; break;
        }
    }
    return out;
}

}  // namespace vm::automation::format
