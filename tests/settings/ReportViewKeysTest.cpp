#include "settings/ReportViewKeys.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "automation/Text.h"
#include "settings/IniSettingsStore.h"
#include "support/TempRoot.h"

namespace vm::settings {
namespace {

namespace stdfs = std::filesystem;

class ReportViewKeysTest : public ::testing::Test {
protected:
    void SetUp() override { stdfs::create_directories(root() / "c" / "temp1"); }

    const stdfs::path& root() const { return m_root.path(); }

    test::TempRoot m_root;

    std::string fileBytes() const
    {
        std::ifstream in(root() / "c" / "temp1" / "acme.ini", std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    IniSettingsStore m_store { [] { return std::u16string(u"ACME"); } };
};

TEST_F(ReportViewKeysTest, AbsentKeysReadAsTheirDefaults)
{
    for (const auto& key : reportview::allKeys)
        EXPECT_EQ(readReportView(m_store, key), key.defaultValue);
    EXPECT_EQ(fileBytes(), "");
}

TEST_F(ReportViewKeysTest, WrittenValuesReadBack)
{
    for (const auto& key : reportview::allKeys)
        writeReportView(m_store, key, u"1");
    for (const auto& key : reportview::allKeys)
        EXPECT_EQ(readReportView(m_store, key), u"1");
}

TEST_F(ReportViewKeysTest, CondIsWrittenWithCapital)
{
    writeReportView(m_store, reportview::cond, u"42");
    EXPECT_EQ(fileBytes(), "[ReportView]\r\nCond=42\r\n");
    EXPECT_EQ(readReportView(m_store, reportview::cond), u"42");
}

TEST_F(ReportViewKeysTest, KeyNamesAreDistinctWithoutLetterCase)
{
    for (size_t i = 0; i < reportview::allKeys.size(); ++i) {
        for (size_t j = i + 1; j < reportview::allKeys.size(); ++j)
            EXPECT_FALSE(
                automation::equalsIgnoreCase(reportview::allKeys[i].readName, reportview::allKeys[j].readName));
        EXPECT_TRUE(automation::equalsIgnoreCase(reportview::allKeys[i].readName, reportview::allKeys[i].writeName));
    }
}

}  // namespace
}  // namespace vm::settings
