#include "util/AmountWords.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "util/EnglishNumbers.h"

namespace vm::util {

using namespace automation;

namespace {

using english::Tens;
using english::Units;

constexpr int64_t crore = 10'000'000;
constexpr int64_t lakh = 100'000;

using Words = std::vector<std::u16string>;

// 1 to 99; a round ten has no hyphen.
std::u16string belowHundred(int64_t n)
{
    if (n < 20)
        return std::u16string(Units[n]);
    std::u16string words(Tens[n / 10]);
    if (n % 10 != 0)
        words += u"-" + std::u16string(Units[n % 10]);
    return words;
}

// 1 to 99,99,999 in lakh, thousand, hundred and the rest.
void belowCrore(int64_t n, const AmountWordsOptions& options, Words& out)
{
    const auto group = [&](int64_t count, std::u16string_view name) {
        if (count == 0)
            return;
        out.push_back(belowHundred(count));
        if (!name.empty())
            out.emplace_back(name);
    };
    group(n / lakh, options.lakh);
    group(n % lakh / 1000, u"Thousand");
    group(n % 1000 / 100, u"Hundred");
    group(n % 100, u"");
}

void wholeNumber(int64_t n, const AmountWordsOptions& options, Words& out)
{
    if (n == 0) {
        out.emplace_back(english::Zero);
        return;
    }
    if (n >= crore) {
        belowCrore(n / crore, options, out);
        out.emplace_back(u"Crore");
    }
    belowCrore(n % crore, options, out);
}

[[noreturn]] void outOfRange()
{
    raise(err::InvalidProcedureCall);
}

// Paise of a decimal number written as text: optional blanks, a sign, digits (commas
// between them allowed), a point and more digits. nullopt when the text is not so written.
std::optional<int64_t> paiseOfDecimalText(std::u16string_view text)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    size_t i = 0;
    int64_t rupees = 0;
    bool digits = false;
    bool tooLarge = false;
    for (; i < text.size() && (text[i] == u',' || (text[i] >= u'0' && text[i] <= u'9')); ++i) {
        if (text[i] == u',') {
            if (!digits)
                return std::nullopt;
            continue;
        }
        digits = true;
        rupees = rupees * 10 + (text[i] - u'0');
        if (rupees > largestAmountInPaise / 100 + 1) {
            tooLarge = true;
            rupees = 0;
        }
    }
    int64_t paise = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        int place = 0;
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++place) {
            digits = true;
            if (place < 2)
                paise = paise * 10 + (text[i] - u'0');
            else if (place == 2)
                roundUp = text[i] >= u'5';
        }
        for (; place < 2; ++place)
            paise *= 10;
    }
    if (!digits || i != text.size())
        return std::nullopt;
    if (tooLarge)
        outOfRange();
    const int64_t magnitude = rupees * 100 + paise + (roundUp ? 1 : 0);
    if (magnitude > largestAmountInPaise)
        outOfRange();
    return negative ? -magnitude : magnitude;
}

// The shortest decimal that reads back as `value`, then as text.
int64_t paiseOfDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        outOfRange();
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        outOfRange();
    return *paiseOfDecimalText(ascii(std::string_view(buffer, end - buffer)));
}

}  // namespace

int64_t amountInPaise(const Variant& amount)
{
    switch (amount.type()) {
    case VarType::Currency: {
        const int64_t scaled = amount.currency().scaled;
        const int64_t magnitude
            = (scaled < 0 ? -(scaled / 100) : scaled / 100) + (std::abs(scaled % 100) >= 50 ? 1 : 0);
        if (magnitude > largestAmountInPaise)
            outOfRange();
        return scaled < 0 ? -magnitude : magnitude;
    }
    case VarType::String:
        if (const auto paise = paiseOfDecimalText(amount.string()))
            return *paise;
        return paiseOfDouble(CDbl(amount));
    default: return paiseOfDouble(CDbl(amount));
    }
}

std::u16string AmountInWords(int64_t paise, const AmountWordsOptions& options)
{
    if (paise > largestAmountInPaise || paise < -largestAmountInPaise)
        outOfRange();
    const int64_t magnitude = paise < 0 ? -paise : paise;
    const int64_t rupees = magnitude / 100;
    const int64_t cents = magnitude % 100;

    Words words;
    if (paise < 0)
        words.emplace_back(u"Minus");
    if (rupees > 0 || cents == 0) {
        words.push_back(options.rupees);
        wholeNumber(rupees, options, words);
    }
    if (cents > 0) {
        if (rupees > 0)
            words.emplace_back(u"and");
        words.push_back(belowHundred(cents));
        words.push_back(cents == 1 ? options.paisa : options.paise);
    }
    if (options.only)
        words.emplace_back(u"Only");

    std::u16string text;
    for (const auto& word : words) {
        if (word.empty())
            continue;
        if (!text.empty())
            text += u' ';
        text += word;
    }
    return text;
}

}  // namespace vm::util
