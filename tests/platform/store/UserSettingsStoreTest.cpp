#include "platform/store/UserSettingsStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "automation/Text.h"
#include "support/TempRoot.h"

namespace vm::platform::store {
namespace {

namespace stdfs = std::filesystem;

std::string fileBytes(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class UserSettingsStoreTest : public ::testing::Test {
protected:
    const stdfs::path& root() const { return m_root.path(); }

    test::TempRoot m_root;
};

TEST_F(UserSettingsStoreTest, KeepsOneIniFilePerApplication)
{
    UserSettingsStore store(u"VRepod");
    EXPECT_EQ(store.file(), root() / "user-settings" / "VRepod.ini");
    EXPECT_EQ(store.read(u"ReportView", u"Bold", u"128"), u"128");
    store.write(u"ReportView", u"Bold", u"255");
    EXPECT_EQ(fileBytes(store.file()), "[ReportView]\r\nBold=255\r\n");
    EXPECT_EQ(store.read(u"reportview", u"BOLD", u"128"), u"255");

    UserSettingsStore other(u"Sticker");
    EXPECT_EQ(other.read(u"ReportView", u"Bold", u"128"), u"128");
}

TEST_F(UserSettingsStoreTest, AnyTextRoundTrips)
{
    const std::u16string_view texts[] = {
        u"",
        u"plain",
        u"a[b]c",
        u"line\r\nbreak",
        u"100% sure",
        u"%41 stays",
        u"key=value",
        u"tab at end\t",
        u"\r\n",
        std::u16string_view(u"nul\0inside", 10),
    };
    UserSettingsStore store(u"App");
    for (const auto text : texts) {
        store.write(text, text, text);
        store.write(text, u"after", u"still there");
        const std::string shown = automation::toUtf8(text);
        EXPECT_EQ(automation::toUtf8(store.read(text, text, u"dflt")), shown);
        EXPECT_EQ(store.read(text, u"after", u"dflt"), u"still there") << shown;
        EXPECT_EQ(automation::toUtf8(store.read(u"absent", u"absent", text)), shown);
    }
}

TEST_F(UserSettingsStoreTest, HandEditedPercentSignsStay)
{
    UserSettingsStore store(u"App");
    stdfs::create_directories(store.file().parent_path());
    std::ofstream(store.file(), std::ios::binary) << "[S]\r\na=50%\r\nb=%zz\r\nc=%4\r\n";
    EXPECT_EQ(store.read(u"S", u"a", u""), u"50%");
    EXPECT_EQ(store.read(u"S", u"b", u""), u"%zz");
    EXPECT_EQ(store.read(u"S", u"c", u""), u"%4");
}

TEST_F(UserSettingsStoreTest, ApplicationNameStaysInsideTheFolder)
{
    UserSettingsStore store(u"../up\\side");
    EXPECT_EQ(store.file(), root() / "user-settings" / ".._up_side.ini");
    store.write(u"S", u"k", u"v");
    EXPECT_EQ(store.read(u"S", u"k", u""), u"v");
}

}  // namespace
}  // namespace vm::platform::store
