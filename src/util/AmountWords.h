#pragma once

#include <cstdint>
#include <string>

#include "automation/Variant.h"

// The amount in words as Indian cheques and invoices write it: "Rupees One Lakh
// Twenty-Three Thousand Four Hundred Fifty-Six and Seventy-Eight Paise Only". Groups of
// crore, lakh, thousand and hundred; a crore count of a thousand or more is itself said
// in lakh and thousand ("One Lakh Twenty-Three Thousand Four Hundred Fifty-Six Crore").
namespace vm::util {

/// The words around the numbers; an empty word is left out.
struct AmountWordsOptions {
    std::u16string rupees = u"Rupees";  ///< before the rupee words
    std::u16string paise = u"Paise";  ///< after the paise words, two paise or more
    bool only = true;  ///< "Only" at the end
    std::u16string lakh = u"Lakh";  ///< the word for 1,00,000 ("Lac" is the other spelling)
    std::u16string paisa = u"Paisa";  ///< after "One" paise
};

/// The largest amount said, 99,99,99,99,99,999.99, in paise.
inline constexpr int64_t largestAmountInPaise = 999'999'999'999'999;

/// The amount a host's value means, in paise, rounded half away from zero: a Currency
/// exactly; numeric text ("-1,23,456.785") digit by digit; any other value as the
/// shortest decimal that reads back as its double (1234.565 is 1234.57, not
/// 1234.5649999...), which is exact over the whole range (15 digits). Text that
/// is not such a number goes through CDbl. Raises 94 for Null, 13 for what is no number,
/// 5 for an amount beyond the range (in either direction).
int64_t amountInPaise(const automation::Variant& amount);

/// The words for `paise` (negative amounts start with "Minus"; below one rupee only the
/// paise are said; zero is "Rupees Zero Only"). Raises 5 beyond the range.
std::u16string AmountInWords(int64_t paise, const AmountWordsOptions& options = {});

}  // namespace vm::util
