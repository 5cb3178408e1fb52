#pragma once

#include <string>

// The amount in words in the Indian numbering system: rupees in groups of crore,
// lakh ("Lack"), thousand and hundred, then the paise.
namespace vm::util {

/// Whether the amount may have a crore group. Without it (the first edition) the
/// largest amount in words is 9,999,999; with it, 999,999,999.
enum class CroreGroup { Yes, No };

/// The amount `Num` in words, e.g. 1234.56 gives "One Thousand Two Hundred Thirty-Four
/// and Fifty-Six Paisa Only". Every amount below 1 (zero and negative ones included)
/// gives "zero ". Rupees above the limit give "# Error #" in place of their words; the
/// paise are still written. A fraction that rounds to a whole rupee (.995 or more) is
/// carried into the rupees: 5.996 gives "Six Only".
std::u16string NumToText(double Num, CroreGroup crore = CroreGroup::Yes);

}  // namespace vm::util
