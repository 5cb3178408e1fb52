#pragma once

#include <string>
#include <string_view>

#include "automation/Variant.h"

// Pieces of text that both HTML report generators build their markup from.
namespace vm::reports {

/// Text from the data made safe inside HTML: "&", "<", ">" and the double quote as
/// character entities, so that a customer's name can neither break the page nor add
/// markup to it.
std::u16string escapeHtml(std::u16string_view text);

/// The escape the grouped report applies to the headings the host chose: "<", ">" and
/// the double quote only (an "&" there may be an entity the host wrote on purpose).
std::u16string escapeHeading(std::u16string_view text);

/// The platform's Str: a number's text with one blank before a non-negative number.
std::u16string strText(const automation::Variant& number);

/// A field's text; empty for Null.
std::u16string fieldText(const automation::Variant& value);

/// A total formatted with a column's pattern, taken as a decimal number.
std::u16string formatTotal(double total, std::u16string_view pattern);

}  // namespace vm::reports
