#include "reports/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace vm::reports {

using automation::Variant;

namespace {

// A Double's text holds 15 significant digits, so reading its leading number back
// rounds it to them; to_chars and from_chars do that without the text's formatting.
std::optional<double> roundedTo15Digits(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    double rounded = 0;
    std::from_chars(digits, written.ptr, rounded);
    return rounded + 0.0;  // the text of -0 is "0"
}

}  // namespace

// Whole numbers and Doubles skip the round trip through text, which they would survive
// unchanged or rounded to 15 digits: the generators read millions of them.
double leadingNumber(const Variant& value)
{
    switch (value.type()) {
    case automation::VarType::Null: return 0;
    case automation::VarType::Byte: return value.byte();
    case automation::VarType::Integer: return value.integer();
    case automation::VarType::Long: return value.longValue();
    case automation::VarType::Double:
        if (const auto rounded = roundedTo15Digits(value.doubleValue()))
            return *rounded;
        // Infinity cannot be shown, summed or stored as a number of the report.
        throw automation::AutomationError(
            automation::err::Overflow, u"Overflow: a number field holds an infinite value");
    default: break;
    }
    return automation::Val(automation::CStr(value));
}

}  // namespace vm::reports
