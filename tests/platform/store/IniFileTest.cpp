#include "platform/store/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "support/TempRoot.h"

namespace vm::platform::store {
namespace {

namespace stdfs = std::filesystem;
using automation::AutomationError;

std::string fileBytes(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void putBytes(const stdfs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { stdfs::create_directories(folder()); }

    const stdfs::path& root() const { return m_root.path(); }

    stdfs::path folder() const { return root() / "c" / "temp1"; }
    stdfs::path settingsFile() const { return folder() / "x.ini"; }
    static constexpr std::u16string_view iniPath = u"C:\\Temp1\\X.ini";

    test::TempRoot m_root;
};

TEST_F(IniFileTest, ReadingMissingFileCreatesItEmpty)
{
    EXPECT_EQ(ReadIniValue(iniPath, u"ReportView", u"Bold", u"128"), u"128");
    ASSERT_TRUE(stdfs::exists(settingsFile()));
    EXPECT_EQ(stdfs::file_size(settingsFile()), 0u);
}

TEST_F(IniFileTest, SuccessiveWritesGiveExactBytes)
{
    struct Step {
        std::u16string_view key;
        std::u16string_view value;
        std::string_view bytes;
    };
    const Step steps[] = {
        { u"Bold", u"255", "[ReportView]\r\nBold=255\r\n" },
        { u"cond", u"8388736", "[ReportView]\r\ncond=8388736\r\nBold=255\r\n" },
        { u"Bold", u"128", "[ReportView]\r\ncond=8388736\r\nBold=128\r\n" },
        { u"BOLD", u"64", "[ReportView]\r\ncond=8388736\r\nBOLD=64\r\n" },
    };
    for (const auto& s : steps) {
        WriteIniValue(iniPath, u"ReportView", s.key, s.value);
        EXPECT_EQ(fileBytes(settingsFile()), s.bytes) << automation::toUtf8(s.key);
        EXPECT_EQ(ReadIniValue(iniPath, u"reportview", s.key, u"none"), s.value);
    }
}

TEST_F(IniFileTest, WriteKeepsBlankLineRunsToOne)
{
    putBytes(settingsFile(), "\r\n\r\n[A]\r\nx=1\r\n\r\n\r\n\r\n[ReportView]\r\nBold=1\r\n\r\n\r\n");
    WriteIniValue(iniPath, u"ReportView", u"Bold", u"2");
    EXPECT_EQ(fileBytes(settingsFile()), "[A]\r\nx=1\r\n\r\n[ReportView]\r\nBold=2\r\n");
}

TEST_F(IniFileTest, MissingFolderRaisesPathNotFound)
{
    struct Case {
        const char* what;
        void (*access)();
    };
    const Case cases[] = {
        { "read", [] { ReadIniValue(u"c:\\nosuchfolder\\x.ini", u"A", u"k", u""); } },
        { "write", [] { WriteIniValue(u"c:\\nosuchfolder\\x.ini", u"A", u"k", u"v"); } },
    };
    for (const auto& c : cases) {
        try {
            c.access();
            ADD_FAILURE() << c.what << " raised nothing";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), automation::err::PathNotFound) << c.what;
        }
    }
    EXPECT_FALSE(stdfs::exists(root() / "c" / "nosuchfolder"));
}

TEST_F(IniFileTest, ReadOnlyFileBecomesWritable)
{
    putBytes(settingsFile(), "[A]\r\nk=1\r\n");
    stdfs::permissions(settingsFile(), stdfs::perms::owner_read);
    EXPECT_EQ(ReadIniValue(iniPath, u"A", u"k", u""), u"1");
    EXPECT_NE(stdfs::status(settingsFile()).permissions() & stdfs::perms::owner_write, stdfs::perms::none);
}

TEST_F(IniFileTest, FileWithEveryByteValueSurvives)
{
    std::string binary;
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b)
            binary += static_cast<char>(b);
    }
    putBytes(settingsFile(), binary);

    EXPECT_EQ(ReadIniValue(iniPath, u"ReportView", u"Bold", u"128"), u"128");
    WriteIniValue(iniPath, u"ReportView", u"Bold", u"255");
    EXPECT_EQ(ReadIniValue(iniPath, u"ReportView", u"Bold", u"128"), u"255");

    // Leading control characters go by the clean-up rule; every byte from 14 on stays.
    const std::string after = fileBytes(settingsFile());
    const std::string kept = binary.substr(14);
    EXPECT_EQ(after.substr(0, kept.size()), kept);
    EXPECT_EQ(after.substr(kept.size()), "\r\n\r\n[ReportView]\r\nBold=255\r\n");
}

TEST_F(IniFileTest, FilesPastSixteenBitPositionsWork)
{
    std::string text = "[Fill]\r\n";
    for (int i = 0; text.size() < 100'000; ++i)
        text += "Key" + std::to_string(i) + "=some filler value\r\n";
    text += "[ReportView]\r\nBold=7\r\n";
    putBytes(settingsFile(), text);

    EXPECT_EQ(ReadIniValue(iniPath, u"ReportView", u"Bold", u"128"), u"7");
    WriteIniValue(iniPath, u"ReportView", u"Bold", u"255");
    EXPECT_EQ(fileBytes(settingsFile()), text.substr(0, text.size() - 3) + "255\r\n");
}

TEST_F(IniFileTest, WritesLeaveNoTemporaryFilesBehind)
{
    for (int i = 0; i < 5; ++i)
        WriteIniValue(iniPath, u"ReportView", u"Ttt", automation::ascii(std::to_string(i)));
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { "x.ini" });
}

TEST_F(IniFileTest, DosPathsDifferingInCaseAreOneFile)
{
    WriteIniValue(u"C:\\TEMP1\\X.INI", u"A", u"k", u"1");
    EXPECT_EQ(ReadIniValue(u"c:\\temp1\\x.ini", u"A", u"k", u""), u"1");
    EXPECT_EQ(readIniValueAt(settingsFile(), u"A", u"k", u""), u"1");
}

}  // namespace
}  // namespace vm::platform::store
