#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// Reads a workbook back with an independent reader: tests/support/xlsx_dump.py
// (openpyxl; with `evaluate`, LibreOffice recalculates the formulas first). A test
// target using it defines VM003_XLSX_DUMP as the script's path.
namespace vm::test {

/// The script's JSON for `workbook` and its exit status (0 when it could read it).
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

/// The dumped cell at `coordinate` ("B7"), or null when the sheet has none there.
inline nlohmann::json cellAt(const nlohmann::json& dump, const std::string& coordinate)
{
    for (const auto& cell : dump.at("cells")) {
        if (cell.at("coordinate") == coordinate)
            return cell;
    }
    return nullptr;
}

}  // namespace vm::test
