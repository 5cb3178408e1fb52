// The Format function on a value and a pattern a host passes.
//
// Input: the value up to the first LF, the pattern after it. The value's first
// character gives its type: S text, D Double, F Single, T Date (serial), C Currency
// (the scaled 64-bit number), L Long, I Integer, B Boolean (0 false), N Null, E Empty;
// the number follows as text. A value with any other first character is text.

#include <cstdlib>
#include <string>

#include "automation/AutomationError.h"
#include "automation/Format.h"
#include "fuzz/FuzzSupport.h"
#include "platform/fs/CodePage.h"

namespace {

using namespace vm;
using automation::Variant;

Variant valueOf(std::string_view spec)
{
    const std::u16string text = platform::fs::systemCodePage().decode(spec);
    if (spec.empty())
        return Variant(text);
    const std::string number(spec.substr(1));
    const double real = std::strtod(number.c_str(), nullptr);
    const long long whole = std::strtoll(number.c_str(), nullptr, 10);
    switch (spec.front()) {
    case 'S': return Variant(text.substr(1));
    case 'D': return Variant(real);
    case 'F': return Variant(static_cast<float>(real));
    case 'T': return Variant(automation::Date { real });
    case 'C': return Variant(automation::Currency { whole });
    case 'L': return Variant(static_cast<int32_t>(whole));
    case 'I': return Variant(static_cast<int16_t>(whole));
    case 'B': return Variant(whole != 0);
    case 'N': return Variant::null();
    case 'E': return Variant();
    default: return Variant(text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [value, pattern] = fuzz::splitAtLineFeed(fuzz::bytesOf(data, size));
    try {
        automation::Format(valueOf(value), platform::fs::systemCodePage().decode(pattern));
    } catch (const automation::AutomationError& error) {
        // A serial outside the platform's dates under a date pattern.
        if (error.number() != 6)
            throw;
    }
    return 0;
}
