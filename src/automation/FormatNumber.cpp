/*
 * Formats a number under one number section of a Format pattern, working on decimal digits instead
 * of binary values. decimalOf turns a Variant into a DecimalNumber (sign, digit string, exponent):
 * exactly for integers and Currency, and through 15 or 7 significant digits for Double and Single.
 * layoutOf tokenizes a section and counts its placeholders, grouping and scaling, with the result
 * cached per thread. digitsFor scales and rounds the number to that layout, and
 * formatNumberSection walks the tokens, writing digits, separators, literals and the exponent.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/FormatPattern.h"

namespace vm::automation::format {

namespace {

// Digits are kept without trailing zeros; a number left with no digits becomes zero but keeps its
// sign flag.
void trimTrailingZeros(DecimalNumber& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty())
        number = DecimalNumber { number.negative };
}

// value = magnitude × 10^-scale
DecimalNumber fromInteger(bool negative, uint64_t magnitude, int scale)
{
    // The exponent counts digits before the point: magnitude 12345 with scale 4 (Currency 1.2345)
    // gives digits "12345" and exponent 1.
    DecimalNumber number { negative, std::to_string(magnitude) };
    number.exponent = static_cast<int>(number.digits.size()) - scale;
    if (magnitude == 0)
        number.digits.clear();
    trimTrailingZeros(number);
    return number;
}

// printf rounds the binary value to the decimal digits the platform shows, so that
// 1.005 (stored as 1.00499999999999989...) reads as 1.005 and then rounds up.
DecimalNumber fromFloating(double value, int significantDigits)
{
    if (!std::isfinite(value))
        raise(err::Overflow);
    if (value == 0)
        return {};
    // Scientific form with significantDigits - 1 decimals yields exactly significantDigits digits;
    // for Double, 1.005 becomes "1.00500000000000e+00".
    char buffer[64];
    const auto written = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significantDigits - 1);
    *written.ptr = '\0';
    DecimalNumber number { value < 0 };
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            number.digits += *p;
    }
    // to_chars writes one digit before the point, so the exponent is e + 1: 1.005 ends as digits
    // "1005" with exponent 1.
    number.exponent = std::atoi(p + 1) + 1;
    trimTrailingZeros(number);
    return number;
}

// Keeps `count` significant digits, rounding half away from zero; a negative count
// rounds everything away.
void roundToDigits(DecimalNumber& number, int count)
{
    if (count < 0) {
        number = DecimalNumber { number.negative };
        return;
    }
    if (static_cast<int>(number.digits.size()) <= count)
        return;
    // Only the first dropped digit decides: "12345" kept to 3 digits gives "123" and "1235" gives
    // "124". The magnitude is rounded, so this is half away from zero for both signs.
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up) {
        int i = count - 1;
        // A carry turns nines into zeros; past the first digit a leading 1 is added and the
        // exponent grows, so "995" to two digits becomes "100", trimmed to "1".
        while (i >= 0 && number.digits[i] == '9')
            number.digits[i--] = '0';
        if (i < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        } else {
            ++number.digits[i];
        }
    }
    trimTrailingZeros(number);
}

enum class Part { Zero, Hash, Point, Comma, Percent, Exponent, Literal };

struct Token {
    Part part;
    std::u16string text;  // Literal: the text; Exponent: "E+", "e-", ...
    int exponentZeros = 0;  // Exponent: "0" placeholders of the exponent
};

// What the placeholders of a section ask for.
struct Layout {
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;  // placeholders from the first "0" up to the point
    int fractionPlaceholders = 0;
    int lastFractionZero = 0;  // 1-based place of the last "0" after the point
    bool grouping = false;
    int scale = 0;  // powers of ten: +2 per "%", -3 per scaling comma
    bool exponent = false;
};

bool isPlaceholder(char16_t c)
{
    return c == u'0' || c == u'#';
}

std::vector<Token> tokenize(std::u16string_view section)
{
    std::vector<Token> tokens;
    bool seenPoint = false;
    bool seenExponent = false;
    size_t pos = 0;
    while (pos < section.size()) {
        std::u16string literal;
        if (takeLiteral(section, pos, literal)) {
            tokens.push_back({ Part::Literal, std::move(literal) });
            continue;
        }
        const char16_t c = section[pos++];
        // E or e only starts an exponent when a sign follows it; otherwise it is copied as a
        // literal.
        const bool exponentSign = pos < section.size() && (section[pos] == u'+' || section[pos] == u'-');
        if (c == u'0') {
            tokens.push_back({ Part::Zero });
        } else if (c == u'#') {
            tokens.push_back({ Part::Hash });
        } else if (c == u'.' && !seenPoint && !seenExponent) {
            seenPoint = true;
            tokens.push_back({ Part::Point });
        } else if (c == u',') {
            tokens.push_back({ Part::Comma });
        } else if (c == u'%') {
            tokens.push_back({ Part::Percent });
        } else if ((c == u'E' || c == u'e') && exponentSign && !seenExponent) {
            seenExponent = true;
            // The exponent token keeps the letter and sign as typed and takes in the placeholders
            // after them, counting only the "0"s as the minimum exponent width.
            Token token { Part::Exponent, { c, section[pos++] } };
            for (; pos < section.size() && isPlaceholder(section[pos]); ++pos)
                token.exponentZeros += section[pos] == u'0' ? 1 : 0;
            tokens.push_back(std::move(token));
        } else {
            tokens.push_back({ Part::Literal, std::u16string(1, c) });
        }
    }
    return tokens;
}

Layout layoutOf(std::u16string_view section)
{
    Layout layout { tokenize(section) };
    enum class Phase { Integer, Fraction, Exponent } phase = Phase::Integer;
    int firstIntegerZero = 0;
    const auto& tokens = layout.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        switch (tokens[i].part) {
        case Part::Zero:
        case Part::Hash:
            if (phase == Phase::Integer) {
                ++layout.integerPlaceholders;
                if (tokens[i].part == Part::Zero && firstIntegerZero == 0)
                    firstIntegerZero = layout.integerPlaceholders;
            } else if (phase == Phase::Fraction) {
                ++layout.fractionPlaceholders;
                if (tokens[i].part == Part::Zero)
                    layout.lastFractionZero = layout.fractionPlaceholders;
            }
            break;
        case Part::Point: phase = Phase::Fraction; break;
        case Part::Exponent:
            phase = Phase::Exponent;
            layout.exponent = true;
            break;
        case Part::Percent: layout.scale += 2; break;
        case Part::Comma:
            if (phase == Phase::Integer) {
                // A comma with a digit placeholder after it in the integer part groups
                // thousands; one that ends the integer part divides by 1000.
                bool placeholderFollows = false;
                // The look-ahead stops at the point or exponent. In "#,##0" a placeholder follows,
                // so the comma groups; in "0,," neither comma has one, so the value is divided by
                // 1,000,000.
                for (size_t j = i + 1;
                     j < tokens.size() && tokens[j].part != Part::Point && tokens[j].part != Part::Exponent; ++j)
                    placeholderFollows
                        = placeholderFollows || tokens[j].part == Part::Zero || tokens[j].part == Part::Hash;
                if (placeholderFollows)
                    layout.grouping = true;
                else
                    layout.scale -= 3;
            }
            break;
        case Part::Literal: break;
        }
    }
    // "#,#00" has four integer placeholders with the first "0" third, so at least 4 - 3 + 1 = 2
    // integer digits are written.
    if (firstIntegerZero > 0)
        layout.minIntegerDigits = layout.integerPlaceholders - firstIntegerZero + 1;
    return layout;
}

// The digits to show around the decimal point, after scaling and rounding.
struct Digits {
    std::string integer;  // without leading zeros beyond the minimum
    std::string fraction;  // exactly one digit per fraction placeholder
    int exponent = 0;  // the written exponent, in exponent form
};

Digits digitsFor(DecimalNumber number, const Layout& layout)
{
    if (!number.isZero())
        number.exponent += layout.scale;
    Digits digits;
    int point = 0;  // digits of `number.digits` before the decimal point
    if (layout.exponent) {
        if (!number.isZero()) {
            // The mantissa keeps one significant digit per placeholder, and the exponent leaves
            // the integer placeholders holding the leading digits. 1234.5 under "0.00E+00" rounds
            // to "123" with exponent 4 - 1 = 3, giving "1.23E+03".
            roundToDigits(number, layout.integerPlaceholders + layout.fractionPlaceholders);
            digits.exponent = number.exponent - layout.integerPlaceholders;
        }
        point = layout.integerPlaceholders;
    } else {
        // The kept digits are the integer digits plus the fraction placeholders. 0.005 under
        // "0.00" (digits "5", exponent -2) keeps 0 digits, but the dropped 5 carries to "1" with
        // exponent -1, that is 0.01; 0.0004 gives a negative count and becomes zero.
        roundToDigits(number, number.exponent + layout.fractionPlaceholders);
        point = number.exponent;
    }
    // Positions outside the stored digits read as '0', which supplies trailing integer zeros and
    // fraction padding.
    const auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[index] : '0';
    };
    // Zero writes no integer digits beyond minIntegerDigits, so 0 under "#.00" gives ".00".
    if (!number.isZero()) {
        for (int i = 0; i < point; ++i)
            digits.integer += digitAt(i);
    }
    if (static_cast<int>(digits.integer.size()) < layout.minIntegerDigits)
        digits.integer.insert(0, layout.minIntegerDigits - digits.integer.size(), '0');
    for (int i = 0; i < layout.fractionPlaceholders; ++i)
        digits.fraction += digitAt(point + i);
    return digits;
}

}  // namespace

DecimalNumber decimalOf(const Variant& number)
{
    switch (number.type()) {
    case VarType::Empty: return {};
    // True is -1: negative, with magnitude 1.
    case VarType::Boolean: return fromInteger(number.boolean(), number.boolean() ? 1 : 0, 0);
    case VarType::Byte: return fromInteger(false, number.byte(), 0);
    case VarType::Integer: return fromInteger(number.integer() < 0, std::abs(number.integer()), 0);
    case VarType::Long:
        return fromInteger(number.longValue() < 0, std::llabs(static_cast<int64_t>(number.longValue())), 0);
    case VarType::Single: return fromFloating(number.single(), 7);
    case VarType::Currency: {
        const int64_t scaled = number.currency().scaled;
        // Negating in unsigned arithmetic gives the magnitude even for the most negative scaled
        // value; scale 4 puts the point four digits from the right.
        const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
        return fromInteger(scaled < 0, magnitude, 4);
    }
    default: return fromFloating(CDbl(number), 15);
    }
}

namespace {

// Reports format every row of a column with the same pattern: its layout is worked out
// once per thread.
const Layout& cachedLayoutOf(std::u16string_view section)
{
    thread_local std::unordered_map<std::u16string, Layout> layouts;
    const auto found = layouts.find(std::u16string(section));
    if (found != layouts.end())
        return found->second;
    // More than 256 layouts empties the cache; the reference returned stays valid until a later
    // call on the same thread clears it.
    if (layouts.size() > 256)
        layouts.clear();
    return layouts.emplace(std::u16string(section), layoutOf(section)).first->second;
}

}  // namespace

std::u16string formatNumberSection(DecimalNumber number, std::u16string_view section, bool withMinus)
{
    const Layout& layout = cachedLayoutOf(section);
    const Digits digits = digitsFor(std::move(number), layout);
    const int integerCount = static_cast<int>(digits.integer.size());
    std::u16string out = withMinus ? u"-" : u"";

    const auto writeIntegerDigit = [&](int index) {
        out += static_cast<char16_t>(digits.integer[index]);
        // A comma follows each digit that has a multiple of three digits to its right, so 1234567
        // gives "1,234,567".
        const int placesRight = integerCount - 1 - index;
        if (layout.grouping && placesRight > 0 && placesRight % 3 == 0)
            out += u',';
    };
    // Digits fill the integer placeholders from the right; the digits left over go
    // where the first placeholder is (or before the point when there is none).
    const auto writeLeftoverDigits = [&] {
        // Extra digits come first: 12345 under "0.0" writes leftover "1234" before the single
        // placeholder's "5".
        for (int i = 0; i < integerCount - layout.integerPlaceholders; ++i)
            writeIntegerDigit(i);
    };
    const auto writeIntegerPlaceholder = [&](int placeholder) {
        if (placeholder == 1)
            writeLeftoverDigits();
        // Placeholder p of n takes the digit n - p places from the right. A negative index means
        // the number is shorter and nothing is written, which is how "#" hides leading zeros.
        const int index = integerCount - (layout.integerPlaceholders - placeholder) - 1;
        if (index >= 0)
            writeIntegerDigit(index);
    };

    // Fraction digits after the last "0" placeholder show only when they are not zero.
    int shownFraction = layout.lastFractionZero;
    // Under "0.0#", 1.50 gives "1.5" and 1.57 gives "1.57": shownFraction covers at least the last
    // "0" and reaches the last nonzero digit.
    for (int i = 0; i < static_cast<int>(digits.fraction.size()); ++i) {
        if (digits.fraction[i] != '0')
            shownFraction = std::max(shownFraction, i + 1);
    }

    enum class Phase { Integer, Fraction, Exponent } phase = Phase::Integer;
    int integerPlaceholder = 0;
    int fractionPlaceholder = 0;
    for (const Token& token : layout.tokens) {
        switch (token.part) {
        case Part::Literal: out += token.text; break;
        case Part::Percent: out += u'%'; break;
        case Part::Comma: break;
        case Part::Point:
            // With a point but no integer placeholders, the integer digits are still written just
            // before the point, so 12.5 under ".0" gives "12.5".
            if (layout.integerPlaceholders == 0 && layout.fractionPlaceholders > 0)
                writeLeftoverDigits();
            out += u'.';
            phase = Phase::Fraction;
            break;
        case Part::Zero:
        case Part::Hash:
            if (phase == Phase::Integer)
                writeIntegerPlaceholder(++integerPlaceholder);
            else if (phase == Phase::Fraction && ++fractionPlaceholder <= shownFraction)
                out += static_cast<char16_t>(digits.fraction[fractionPlaceholder - 1]);
            break;
        case Part::Exponent: {
            out += token.text[0];
            // Negative exponents always get a sign and positive ones only after "E+"/"e+". Under
            // "0.0E-0", 0.00123 gives "1.2E-3" and 123 gives "1.2E2"; the digits are padded to the
            // exponent's "0" count.
            if (digits.exponent < 0)
                out += u'-';
            else if (token.text[1] == u'+')
                out += u'+';
            std::string exponent = std::to_string(std::abs(digits.exponent));
            if (static_cast<int>(exponent.size()) < token.exponentZeros)
                exponent.insert(0, token.exponentZeros - exponent.size(), '0');
            out.append(exponent.begin(), exponent.end());
            phase = Phase::Exponent;
            break;
        }
        }
    }
    return out;
}

}  // namespace vm::automation::format
