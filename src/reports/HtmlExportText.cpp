/*
 * Turns report values into text for HTML. One escape loop serves two callers: data text gets the
 * full escape, and headings keep "&" as written. Three wrappers cover the platform's Str, CStr and
 * Format conversions.
 */
#include "reports/HtmlExportText.h"

#include "automation/Conversions.h"
#include "automation/Format.h"
#include "automation/Text.h"

namespace vm::reports {

using automation::CStr;
using automation::Variant;

namespace {

// Each character that gets replaced is a single UTF-16 unit, so the loop can work unit by unit.
// With ampersand false, "a&b<c" becomes "a&b&lt;c".
std::u16string escape(std::u16string_view text, bool ampersand)
{
    std::u16string escaped;
    escaped.reserve(text.size());
    for (const char16_t unit : text) {
        switch (unit) {
        case u'&': escaped += ampersand ? u"&amp;" : u"&"; break;
        case u'<': escaped += u"&lt;"; break;
        case u'>': escaped += u"&gt;"; break;
        case u'"': escaped += u"&quot;"; break;
        default: escaped += unit; break;
        }
    }
    return escaped;
}

}  // namespace

std::u16string escapeHtml(std::u16string_view text)
{
    return escape(text, /*ampersand=*/true);
}

std::u16string escapeHeading(std::u16string_view text)
{
    return escape(text, /*ampersand=*/false);
}

std::u16string strText(const Variant& number)
{
    return CStr(automation::Str(number));
}

std::u16string fieldText(const Variant& value)
{
    return value.isNull() ? std::u16string() : CStr(value);
}

std::u16string formatTotal(double total, std::u16string_view pattern)
{
    return automation::Format(Variant(total), pattern);
}

}  // namespace vm::reports
