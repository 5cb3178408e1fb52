#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/HeadlessUi.h"
#include "support/TempRoot.h"

namespace vm::test {

/// Settings kept in memory; section and key compared as given.
class MemorySettings final : public platform::store::SettingsStore {
public:
    std::u16string read(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue) override
    {
        const auto found = m_values.find(std::u16string(section) + u"/" + std::u16string(key));
        return found == m_values.end() ? std::u16string(defaultValue) : found->second;
    }
    void write(std::u16string_view section, std::u16string_view key, std::u16string_view value) override
    {
        m_values[std::u16string(section) + u"/" + std::u16string(key)] = value;
    }

private:
    std::map<std::u16string, std::u16string> m_values;
};

/// A fresh root with a spool directory (VM003_SPOOL_DIR) holding the printers named.
class SpoolFixture {
public:
    explicit SpoolFixture(std::vector<std::string> printers = { "Dot" })
    {
        std::filesystem::create_directories(spool());
        for (const auto& name : printers)
            std::filesystem::create_directories(spool() / name);
        ::setenv("VM003_SPOOL_DIR", spool().c_str(), 1);
        platform::ui::headlessUi().takeShown();
    }
    ~SpoolFixture() { ::unsetenv("VM003_SPOOL_DIR"); }

    std::filesystem::path spool() const { return m_root.path() / "spool"; }
    const std::filesystem::path& root() const { return m_root.path(); }

    /// Writes `bytes` to a file under the root and returns its path.
    std::u16string file(const std::string& name, const std::string& bytes) const
    {
        const auto path = m_root.path() / name;
        platform::fs::writeBytesAtomically(path, bytes);
        return automation::fromUtf8(path.string());
    }

    /// The names of the files in a printer's folder, sorted.
    std::vector<std::string> jobFiles(const std::string& printer = "Dot") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(spool() / printer))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string job(int number, const std::string& extension = "raw", const std::string& printer = "Dot") const
    {
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.%s", number, extension.c_str());
        return platform::fs::readBytes(spool() / printer / name);
    }

    /// The message boxes shown since the last call, as "title|prompt".
    static std::vector<std::u16string> messages()
    {
        std::vector<std::u16string> shown;
        for (const auto& item : platform::ui::headlessUi().takeShown())
            shown.push_back(item.title + u"|" + item.prompt);
        return shown;
    }

private:
    TempRoot m_root;
};

}  // namespace vm::test
