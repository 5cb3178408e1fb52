#include "util/FileNames.h"

#include <gtest/gtest.h>

#include <ctime>

#include "automation/Text.h"

namespace vm::util {
namespace {

using automation::toUtf8;

TEST(ParseFileName, TakesTheNameAfterTheLastSeparator)
{
    const struct {
        const char16_t* path;
        uint8_t noExtention;
        const char16_t* name;
    } cases[] = {
        { u"C:\\data\\rep.2024.txt", 1, u"rep" },
        { u"C:\\data\\rep.2024.txt", 0, u"rep.2024.txt" },
        { u"report.txt", 0, u"report.txt" },
        { u"report.txt", 1, u"report" },
        { u"C:\\data\\", 0, u"" },
        { u"C:\\data\\", 1, u"" },
        { u"/home/user/rep.txt", 0, u"rep.txt" },
        { u"/home/user/rep.txt", 1, u"rep" },
        { u"/home/user/", 0, u"" },
        { u"a\\b/c.txt", 0, u"c.txt" },
        { u"a/b\\c.txt", 0, u"c.txt" },
        { u"C:\\data.d\\readme", 1, u"readme" },
        { u".profile", 1, u"" },
        { u"rep.txt", 2, u"rep.txt" },
        { u"", 1, u"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFileName(c.path, c.noExtention), c.name)
            << toUtf8(c.path) << " " << static_cast<int>(c.noExtention);
    }
}

TEST(ParseFileName, KeepsTheExtensionWhenOmitted)
{
    EXPECT_EQ(ParseFileName(u"C:\\data\\rep.2024.txt"), u"rep.2024.txt");
}

TEST(UNIQFile, JoinsTheMomentWithoutLeadingZeros)
{
    const struct {
        automation::DateParts moment;
        const char16_t* name;
    } cases[] = {
        { { .year = 2025, .month = 11, .day = 1, .hour = 10, .minute = 5, .second = 7 }, u"11120251057.zip" },
        { { .year = 2025, .month = 1, .day = 11, .hour = 10, .minute = 5, .second = 7 }, u"11120251057.zip" },
        { { .year = 2024, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59 }, u"31122024235959.zip" },
        { { .year = 2025, .month = 1, .day = 1, .hour = 0, .minute = 0, .second = 0 }, u"112025000.zip" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UNIQFile(c.moment), c.name) << toUtf8(c.name);
}

std::u16string nameAt(std::time_t when)
{
    std::tm local {};
    ::localtime_r(&when, &local);
    return UNIQFile({ .year = local.tm_year + 1900,
        .month = local.tm_mon + 1,
        .day = local.tm_mday,
        .hour = local.tm_hour,
        .minute = local.tm_min,
        .second = local.tm_sec });
}

TEST(UNIQFile, UsesTheCurrentLocalTime)
{
    const std::time_t before = std::time(nullptr);
    const std::u16string name = UNIQFile();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(name == nameAt(before) || name == nameAt(after)) << toUtf8(name);
}

}  // namespace
}  // namespace vm::util
