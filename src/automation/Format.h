#pragma once

#include <string>
#include <string_view>

#include "automation/Variant.h"

namespace vm::automation {

/// The platform's Format function for the patterns hosts pass to this component.
///
/// Empty pattern (general text): Empty and Null give "", text is returned as it is,
/// Boolean gives "True"/"False", numbers and dates are written as CStr writes them
/// (0.5 gives "0.5").
///
/// Named patterns (whole pattern, any letter case):
///   "General Number"  numbers as CStr writes them ("1234.5", "1E+15")
///   "Currency"        "$#,##0.00;($#,##0.00)"
///   "Fixed"           "0.00"          "Standard"   "#,##0.00"
///   "Percent"         "0.00%"         "Scientific" "0.00E+00"
///   "Yes/No", "True/False", "On/Off": the second word for zero, else the first
///   "General Date"    dates as CStr writes them ("dd-mm-yyyy hh:nn:ss", see formatDate)
///   "Long Date"       "dddd, mmmm d, yyyy"   "Medium Date" "dd-mmm-yy"
///   "Short Date"      "dd-mm-yyyy"           "Long Time"   "hh:nn:ss"
///   "Medium Time"     "hh:nn AM/PM"          "Short Time"  "hh:nn"
/// Names of days and months are English; short and long time follow the 24-hour form
/// that CStr uses.
///
/// User-defined patterns have up to four sections separated by ";" (positive and the
/// default; negative, written without the minus sign; zero; Null); later sections are
/// ignored. The section is chosen by the value before rounding. A section left empty
/// falls back to the first one, and a negative value formatted with the first section
/// gets a leading "-" — also when it rounds to zero ("-0.00", as the platform writes it).
/// Null gives "" unless a fourth section exists.
///
/// Number sections: "0" and "#" digit placeholders, "." decimal point, "," thousands
/// separator (commas right before the decimal point, or ending the integer part, divide
/// by 1000 each instead), "%" multiplies by 100, "E+" "E-" "e+" "e-" exponent (the
/// mantissa keeps as many integer digits as there are placeholders before the point).
/// Digits beyond the placeholders are rounded half away from zero on the decimal value,
/// read with 15 significant digits for Double (7 for Single) so that binary artefacts do
/// not show: 1.005 with "0.00" gives "1.01". Other characters, "quoted text" and "\c"
/// escapes are copied.
///
/// Date sections: d dd ddd dddd (day, names), m mm mmm mmmm (month; m and mm are minutes
/// right after an hour or right before a second), y (day of the year), yy yyyy, h hh,
/// n nn, s ss, q (quarter), w (weekday, 1 = Sunday), ww (week of the year, weeks start
/// on Sunday and week 1 holds 1 January), AM/PM am/pm A/P a/p (the 12-hour clock; the
/// marker is written in the letter case of the pattern). Letters are case-insensitive.
/// A section is a date section when it has date or time letters and no "0" or "#".
///
/// Values: Empty is 0 and Boolean is -1 or 0 under a pattern; a Date under a number
/// pattern formats its serial and a number under a date pattern is a serial date. Text
/// that is a number is formatted as that number; under a date pattern text that is a
/// date is formatted as that date; other text is returned unchanged. A serial outside
/// the platform's dates (years 100 to 9999) raises 6 under a date pattern. An object is
/// formatted through its default member (91 when it is Nothing); arrays raise 13.
///
/// Not supported: the text placeholders "@", "&", "<", ">", "!", the "c", "ddddd",
/// "ttttt" and "AMPM" tokens, and locale settings (the separators are "." "," "/" ":").
std::u16string Format(const Variant& expression, std::u16string_view pattern = {});

}  // namespace vm::automation
