#pragma once

#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "automation/Variant.h"
#include "support/ErrorOf.h"

namespace vm::automation {

// Failure messages show a variant as its type and text instead of raw bytes.
inline void PrintTo(const Variant& value, std::ostream* os)
{
    *os << typeName(value.type());
    if (value.isNumeric() || value.isString())
        *os << " " << toUtf8(CStr(value));
}

using test::errorOf;

}  // namespace vm::automation
