/*
 * Implements Format by routing each call. An object is replaced by its default value; an empty
 * pattern gives general text. A pattern equal to a named format (letter case ignored) goes either
 * to the general number or general date path or to that format's stored pattern. Any other pattern
 * is split into sections, the value is read as a number or date by numericValue, and one section
 * is chosen by sign and zero. That section is then written by formatNumberSection or
 * formatDateSection; text that converts to neither comes back unchanged.
 */
#include "automation/Format.h"

#include <optional>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/FormatPattern.h"
#include "automation/Object.h"
#include "automation/Text.h"

namespace vm::automation {

namespace {

using format::SectionKind;

// How a named format is handled: through its stored pattern, or by the general number or date
// path, which have no pattern.
enum class Named { Pattern, GeneralNumber, GeneralDate };

struct NamedFormat {
    std::u16string_view name;
    Named kind;
    std::u16string_view pattern;
};

// The platform's named formats in the forms chosen for this component (see Format.h).
constexpr NamedFormat namedFormats[] = {
    { u"General Number", Named::GeneralNumber, {} },
    { u"Currency", Named::Pattern, u"$#,##0.00;($#,##0.00)" },
    { u"Fixed", Named::Pattern, u"0.00" },
    { u"Standard", Named::Pattern, u"#,##0.00" },
    { u"Percent", Named::Pattern, u"0.00%" },
    { u"Scientific", Named::Pattern, u"0.00E+00" },
    { u"Yes/No", Named::Pattern, u"\"Yes\";\"Yes\";\"No\"" },
    { u"True/False", Named::Pattern, u"\"True\";\"True\";\"False\"" },
    { u"On/Off", Named::Pattern, u"\"On\";\"On\";\"Off\"" },
    { u"General Date", Named::GeneralDate, {} },
    { u"Long Date", Named::Pattern, u"dddd, mmmm d, yyyy" },
    { u"Medium Date", Named::Pattern, u"dd-mmm-yy" },
    { u"Short Date", Named::Pattern, u"dd-mm-yyyy" },
    { u"Long Time", Named::Pattern, u"hh:nn:ss" },
    { u"Medium Time", Named::Pattern, u"hh:nn AM/PM" },
    { u"Short Time", Named::Pattern, u"hh:nn" },
};

// Compares the whole pattern with each name, ignoring letter case; null means the pattern is
// treated as user-defined.
const NamedFormat* namedFormat(std::u16string_view pattern)
{
    for (const NamedFormat& named : namedFormats) {
        if (equalsIgnoreCase(pattern, named.name))
            return &named;
    }
    return nullptr;
}

// The number a pattern formats: Empty is 0, Boolean -1 or 0, text its number (or, for
// a date pattern, its date). No value for text that is neither.
std::optional<Variant> numericValue(const Variant& expression, SectionKind kind)
{
    switch (expression.type()) {
    case VarType::Empty: return Variant(int16_t { 0 });
    case VarType::Boolean: return Variant(static_cast<int16_t>(expression.boolean() ? -1 : 0));
    case VarType::String:
        if (isNumericText(expression.string()))
            return Variant(CDbl(expression));
        // Non-numeric text may still be a date under a date pattern; only a type mismatch from
        // CDate means "not a date", and any other error propagates.
        if (kind == SectionKind::Date) {
            try {
                return Variant(CDate(expression));
            } catch (const AutomationError& error) {
                if (error.number() != err::TypeMismatch)
                    throw;
            }
        }
        return std::nullopt;
    default: return expression;
    }
}

// The general text of a value: CStr's, with Empty and Null as "".
std::u16string generalText(const Variant& expression)
{
    switch (expression.type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::String: return expression.string();
    default: return CStr(expression);  // "0.5", unlike Str's " .5"
    }
}

std::u16string generalNumber(const Variant& expression)
{
    if (expression.isNull())
        return {};
    const std::optional<Variant> number = numericValue(expression, SectionKind::Number);
    if (!number)
        return expression.string();
    // A Date is written as its serial number rather than as a date.
    return CStr(number->type() == VarType::Date ? Variant(number->date().serial) : *number);
}

std::u16string generalDate(const Variant& expression)
{
    if (expression.isNull())
        return {};
    const std::optional<Variant> value = numericValue(expression, SectionKind::Date);
    if (!value)
        return expression.string();
    // The value may be a number, a date parsed from text, or a Date; CDate turns each into a Date
    // before formatDate writes it.
    return formatDate(CDate(*value));
}

std::u16string formatWithPattern(const Variant& expression, std::u16string_view pattern)
{
    const std::vector<std::u16string_view> sections = format::splitSections(pattern);
    constexpr size_t negativeSection = 1, zeroSection = 2, nullSection = 3;
    if (expression.isNull())
        return sections.size() > nullSection ? format::formatNumberSection({}, sections[nullSection], false) : u"";

    // The first section alone decides whether the value is read as a number or a date, even when
    // another section is chosen afterwards.
    const std::optional<Variant> value = numericValue(expression, format::sectionKind(sections[0]));
    if (!value)
        return expression.string();
    format::DecimalNumber number = format::decimalOf(*value);
    // The choice uses the unrounded value: -0.001 under "0.00;(0.00)" picks the negative section
    // and gives "(0.00)".
    size_t index = number.isZero() ? zeroSection : number.negative ? negativeSection : 0;
    // A missing or empty section falls back to the first: 0 under "0.0;;" has an empty zero
    // section and uses "0.0".
    if (index >= sections.size() || sections[index].empty())
        index = 0;
    if (format::sectionKind(sections[index]) == SectionKind::Date)
        return format::formatDateSection(CDate(*value), sections[index]);
    // Only the first section gets a minus sign; a negative section writes its own signs.
    const bool withMinus = number.negative && index == 0;
    return format::formatNumberSection(std::move(number), sections[index], withMinus);
}

}  // namespace

std::u16string Format(const Variant& expression, std::u16string_view pattern)
{
    // Objects are formatted through their default value, recursively; Nothing raises ObjectNotSet.
    if (expression.isObject()) {
        if (!expression.object())
            raise(err::ObjectNotSet);
        return Format(expression.object()->defaultValue(), pattern);
    }
    if (expression.isArray() || expression.isMissing())
        raise(err::TypeMismatch);
    if (pattern.empty())
        return generalText(expression);
    if (const NamedFormat* named = namedFormat(pattern)) {
        switch (named->kind) {
        case Named::GeneralNumber: return generalNumber(expression);
        case Named::GeneralDate: return generalDate(expression);
        case Named::Pattern: return formatWithPattern(expression, named->pattern);
        }
    }
    return formatWithPattern(expression, pattern);
}

}  // namespace vm::automation
