#include "settings/IniSettingsStore.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "platform/store/IniFile.h"
#include "support/TempRoot.h"

namespace vm::settings {
namespace {

namespace stdfs = std::filesystem;

class IniSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { stdfs::create_directories(root() / "c" / "temp1"); }

    const stdfs::path& root() const { return m_root.path(); }

    test::TempRoot m_root;

    std::u16string m_name;
    IniSettingsStore m_store { [this] { return m_name; } };
};

TEST(SettingsFilePath, IsBuiltFromTheName)
{
    struct Case {
        std::u16string_view name;
        std::u16string_view path;
    };
    const Case cases[] = {
        { u"ACME", u"c:\\temp1\\ACME.ini" },
        { u"", u"c:\\temp1\\.ini" },
        { u"{2F1C}", u"c:\\temp1\\{2F1C}.ini" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFilePath(c.name), c.path);
}

TEST_F(IniSettingsStoreTest, EmptyNameUsesTheBareExtension)
{
    m_store.write(u"ReportView", u"Bold", u"255");
    EXPECT_TRUE(stdfs::exists(root() / "c" / "temp1" / ".ini"));
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\.ini", u"ReportView", u"Bold", u""), u"255");
}

TEST_F(IniSettingsStoreTest, NewNameAppliesFromTheNextAccess)
{
    m_store.write(u"ReportView", u"Bold", u"1");
    m_name = u"ACME";
    EXPECT_EQ(m_store.read(u"ReportView", u"Bold", u"128"), u"128");
    m_store.write(u"ReportView", u"Bold", u"2");
    EXPECT_EQ(platform::store::ReadIniValue(u"c:\\temp1\\ACME.ini", u"ReportView", u"Bold", u""), u"2");
    m_name.clear();
    EXPECT_EQ(m_store.read(u"ReportView", u"Bold", u"128"), u"1");
}

TEST_F(IniSettingsStoreTest, TwoStoresSeeEachOthersWrites)
{
    IniSettingsStore other { [this] { return m_name; } };
    m_store.write(u"ReportView", u"Highlight", u"1");
    other.write(u"ReportView", u"Highlight", u"2");
    EXPECT_EQ(m_store.read(u"ReportView", u"Highlight", u"0"), u"2");
}

TEST_F(IniSettingsStoreTest, MissingFolderRaisesPathNotFound)
{
    stdfs::remove_all(root() / "c" / "temp1");
    try {
        m_store.read(u"ReportView", u"Bold", u"128");
        ADD_FAILURE() << "raised nothing";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::PathNotFound);
    }
}

}  // namespace
}  // namespace vm::settings
