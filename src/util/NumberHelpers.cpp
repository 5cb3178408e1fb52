#include "util/NumberHelpers.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace vm::util {

using automation::Variant;

namespace {

enum class Keep { Larger, Smaller };

// The running best is a Double, so every element meets it in a numeric comparison:
// the platform converts the element (Empty to 0, text to its number or error 13), and a
// comparison with Null is Null, which picks the element and so fails its conversion (94).
double extreme(const automation::SafeArray& values, Keep keep)
{
    double best = automation::CDbl(values.at(0));
    for (const Variant& element : values.items) {
        if (element.isNull())
            automation::raise(automation::err::InvalidUseOfNull);
        const double candidate = automation::CDbl(element);
        const bool bestHolds = keep == Keep::Larger ? best > candidate : best < candidate;
        if (!bestHolds)
            best = candidate;
    }
    return best;
}

}  // namespace

float Desi(double Kk)
{
    return static_cast<float>(Kk - automation::Int(Kk));
}

Variant round_curr(const Variant& currValue)
{
    const double value = automation::Val(automation::CStr(currValue));
    if (value == 0)
        return {};
    return automation::Int(value * 100 + 0.5) / 100;
}

double MaximumValue(const automation::SafeArray& Val)
{
    return extreme(Val, Keep::Larger);
}

double MinimamValue(const automation::SafeArray& Val)
{
    return extreme(Val, Keep::Smaller);
}

}  // namespace vm::util
