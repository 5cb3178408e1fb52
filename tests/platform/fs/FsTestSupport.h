#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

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

}  // namespace vm::automation

namespace vm::platform::fs {

using test::errorOf;

// Sets an environment variable (or clears it, for nullopt) and puts the old value back
// when it goes out of scope, so one test's environment never leaks into the next.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A fresh folder under the system's temporary folder, used as VM003_ROOT and removed
// (with everything in it) after the test.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vm003-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_root.emplace("VM003_ROOT", m_folder.string());
    }

    void TearDown() override
    {
        m_root.reset();
        std::error_code ignored;
        // Read-only folders left by a test must become writable again to be removed.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, ignored)) {
            if (entry.is_directory(ignored))
                std::filesystem::permissions(
                    entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::optional<ScopedEnv> m_root;
};

}  // namespace vm::platform::fs
