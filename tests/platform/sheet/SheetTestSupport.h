#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "automation/AutomationError.h"
#include "automation/Text.h"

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

/// The output of tests/support/xlsx_dump.py for `workbook` and its exit status.
struct Dump {
    int status = -1;
    nlohmann::json json;
};

inline Dump dumpWorkbook(const std::filesystem::path& workbook, bool evaluate = false)
{
    const std::string command
        = std::string("'") + VM003_XLSX_DUMP + "'" + (evaluate ? " --evaluate" : "") + " '" + workbook.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    char chunk[4096];
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, got);
    const int status = ::pclose(pipe);
    Dump dump;
    dump.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (dump.status == 0)
        dump.json = nlohmann::json::parse(output);
    return dump;
}

} // namespace vm::platform::sheet
