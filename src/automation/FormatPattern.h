#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Variant.h"

// The pieces of Format's pattern language, shared by its implementation files.
namespace vm::automation::format {

/// The sections of a user-defined pattern: split at ";" outside quoted text and
/// backslash escapes; at most four.
std::vector<std::u16string_view> splitSections(std::u16string_view pattern);

/// When `section[pos]` opens quoted text or a backslash escape, appends its literal
/// text to `out`, moves `pos` past it and returns true; otherwise returns false.
/// An unterminated quote runs to the end of the section.
bool takeLiteral(std::u16string_view section, size_t& pos, std::u16string& out);

/// Length of the AM/PM or A/P marker (any letter case) at `pos`; 0 when none is there.
size_t amPmLength(std::u16string_view section, size_t pos);

/// Whether `c` (either case) starts a date or time placeholder: d m y h n s q w.
bool isDateLetter(char16_t c);

enum class SectionKind { Number, Date };
/// Date when the section has date or time placeholders and no "0" or "#".
SectionKind sectionKind(std::u16string_view section);

/// A number's magnitude in decimal, value = 0.digits × 10^exponent, with its sign.
/// `digits` has no leading or trailing zeros; it is empty for zero.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

/// The decimal form of a numeric variant (Boolean, Byte, Integer, Long, Single, Double,
/// Currency, Date; Empty is 0): 15 significant digits for Double and Date, 7 for
/// Single, exact for the others. Non-finite numbers raise 6.
DecimalNumber decimalOf(const Variant& number);

/// `number` formatted with one number section; `withMinus` writes "-" in front.
std::u16string formatNumberSection(DecimalNumber number, std::u16string_view section, bool withMinus);

/// `value` formatted with one date section.
std::u16string formatDateSection(Date value, std::u16string_view section);

}  // namespace vm::automation::format
