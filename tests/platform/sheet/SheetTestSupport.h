#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "support/XlsxDump.h"

namespace vm::platform::sheet {

/// What a call raised: the error number (0 when it returned) and the description.
struct Raised {
    int number = 0;
    std::string description;
};

template <typename Call> Raised raisedBy(Call&& call)
{
    try {
        call();
    } catch (const automation::AutomationError& error) {
        return { error.number(), automation::toUtf8(error.description()) };
    }
    return {};
}

using test::Dump;
using test::dumpWorkbook;

}  // namespace vm::platform::sheet
