#pragma once

#include "automation/Variant.h"

// Decimals, rounding and the extremes of an array of amounts.
namespace vm::util {

/// The fractional part of `Kk` (Kk - Int(Kk), Int rounding towards minus infinity), so
/// never negative: -1.25 gives 0.75.
float Desi(double Kk);

/// The value rounded to two decimals with halves upwards (1.125 gives 1.13, -1.125 gives
/// -1.12), as a Double. The value is read through its text form (CStr, then Val), so
/// a text that does not begin with a number reads as 0. A value that reads as 0 gives
/// an Empty variant. Null raises 94, an array 13.
automation::Variant round_curr(const automation::Variant& currValue);

/// The largest element of the array, as a Double. The element at index 0 is the first
/// candidate whatever the lower bound is: an array without index 0 raises 9. Elements
/// compare as numbers against the running Double (Empty is 0, numeric text its number);
/// an element that is not a number raises 13, Null raises 94.
double MaximumValue(const automation::SafeArray& Val);

/// The smallest element of the array; otherwise as MaximumValue.
double MinimamValue(const automation::SafeArray& Val);

}  // namespace vm::util
