/*
 * Byte-exact file helpers and test-data paths for the export tests.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vm::test {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // mismatch, not an exception.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::filesystem::path exportData(const char* name)
{
    return std::filesystem::path(VM003_TEST_DATA) / name;
}

}  // namespace vm::test
