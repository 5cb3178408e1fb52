#pragma once

#include <functional>

#include "automation/AutomationError.h"

namespace vm::test {

/// The number of the automation error `body` raises; 0 when it returns normally.
inline int errorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const automation::AutomationError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace vm::test
