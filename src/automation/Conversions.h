#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/Variant.h"

// The conversion functions of the automation platform, with its semantics:
// Empty converts to 0 or "", Null raises 94 (Invalid use of Null), text that is not a
// number raises 13 (Type mismatch), a value outside the target type raises 6 (Overflow),
// and whole-number conversions round halves to the even neighbour. Objects convert
// through their default member.
namespace vm::automation {

double CDbl(const Variant& value);
float CSng(const Variant& value);
int16_t CInt(const Variant& value);
int32_t CLng(const Variant& value);
uint8_t CByte(const Variant& value);
bool CBool(const Variant& value);
Currency CCur(const Variant& value);
Date CDate(const Variant& value);
std::u16string CStr(const Variant& value);

/// Converts to the given type as a typed parameter or variable would take the value.
/// VarType::Empty, Missing and Array are not targets; Object accepts only objects.
Variant coerce(const Variant& value, VarType target);

/// Str: the text of a number with a leading blank for values that are not negative,
/// and no zero before the decimal point of a fraction (" .5").
/// Null gives Null; text that is not a number raises 13.
Variant Str(const Variant& value);

/// Val: the number at the start of the text. Blanks, tabs and line feeds are skipped
/// anywhere; "&H" and "&O" prefixes read hexadecimal and octal; reading stops at the
/// first character that cannot continue the number; no number at all gives 0.
double Val(std::u16string_view text);

/// Int rounds towards minus infinity, Fix towards zero.
double Int(double value);
double Fix(double value);
/// Round to `digits` decimals, halves to the even neighbour. Negative digits raise 5.
double Round(double value, int digits = 0);

/// Whether CDbl would accept the text.
bool isNumericText(std::u16string_view text);

/// The platform's variant comparison: a negative number, 0 or a positive number;
/// no value when either side is Null. Numbers compare as numbers, texts by their
/// UTF-16 units, a number is less than a text, Empty is 0 against a number and ""
/// against a text.
std::optional<int> compareVariants(const Variant& a, const Variant& b);

/// Text forms used by CStr: 15 significant digits for Double, 7 for Single, exponent
/// form as "1E+15"; Currency with up to four decimals.
std::u16string formatDouble(double value);
std::u16string formatSingle(float value);
std::u16string formatCurrency(Currency value);
/// Dates as "dd-mm-yyyy hh:nn:ss"; the date alone when the time is midnight, the time
/// alone on day 0. A serial splitDate refuses raises 6.
std::u16string formatDate(Date value);

/// Serial date from a calendar date and time; no range checks.
Date makeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
struct DateParts {
    int year, month, day, hour, minute, second;
};
/// Raises 6 (Overflow) for NaN and for serials of 7e11 days or more either side of day 0,
/// whose year does not fit an int.
DateParts splitDate(Date value);

}  // namespace vm::automation
