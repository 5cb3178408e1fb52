#include "util/NumberWords.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "automation/Conversions.h"
#include "util/EnglishNumbers.h"

namespace vm::util {

namespace {

using english::Tens;
using english::Units;

constexpr int64_t largestWithCrore = 999'999'999;
constexpr int64_t largestWithoutCrore = 9'999'999;

// A round ten keeps its hyphen ("Twenty-"): hosts print these words as they come.
std::u16string name2(int64_t n)
{
    if (n < 20)
        return std::u16string(Units[n]);
    return std::u16string(Tens[n / 10]) + u"-" + std::u16string(Units[n % 10]);
}

std::u16string rupeeWords(int64_t rupees)
{
    const std::u16string ones = name2(rupees % 100);
    std::u16string hundreds;
    if (rupees > 99) {
        const int64_t h = rupees % 1000 / 100;
        if (h > 0)
            hundreds = std::u16string(Units[h]) + u" Hundred ";
    }
    std::u16string thousands;
    if (rupees > 999) {
        const int64_t t = rupees % 100'000 / 1000;
        if (t > 0)
            thousands = name2(t) + u" Thousand ";
    }
    std::u16string lakhs;
    if (rupees > 99'999) {
        const int64_t l = rupees % 10'000'000 / 100'000;
        if (l > 0)
            lakhs = name2(l) + u" Lack ";
    }
    std::u16string crores;
    if (rupees > 9'999'999)
        crores = name2(rupees / 10'000'000) + u" Crore ";
    return crores + lakhs + thousands + hundreds + ones;
}

}  // namespace

std::u16string NumToText(double Num, CroreGroup crore)
{
    using automation::Int;
    const double fraction = Num - Int(Num * 100 / 100);
    // Single precision snaps the product of the rounded fraction to a whole number of paise.
    float paise = static_cast<float>(automation::Round(fraction, 2) * 100);
    double rupees = Int(Num);
    // Written so that NaN, too, reads as no rupees.
    if (!(rupees > 0))
        return u"zero ";
    // A fraction of .995 and more rounds to 100 paise (and a huge amount, whose fraction is
    // an artefact of the arithmetic, to more): whole hundreds belong to the rupees.
    if (paise >= 100) {
        const float carried = std::floor(paise / 100);
        rupees += carried;
        paise -= carried * 100;
    }
    const int64_t limit = crore == CroreGroup::Yes ? largestWithCrore : largestWithoutCrore;
    const std::u16string words
        = rupees > static_cast<double>(limit) ? std::u16string(u"# Error #") : rupeeWords(static_cast<int64_t>(rupees));
    if (!(paise > 0))
        return words + u" Only";
    const auto wholePaise = static_cast<int64_t>(automation::Round(paise));
    return words + u" and " + name2(wholePaise) + u" Paisa Only";
}

}  // namespace vm::util
