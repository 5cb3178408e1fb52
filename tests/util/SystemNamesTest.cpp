#include "util/SystemNames.h"

#include <gtest/gtest.h>

#include "automation/Text.h"

namespace vm::util {
namespace {

using automation::toUtf8;

TEST(SystemNames, CleanRemovesNulsAndOuterBlanks)
{
    const struct {
        std::u16string raw;
        std::u16string clean;
    } cases[] = {
        { std::u16string(u"host\0\0\0", 7), u"host" },
        { u"  host  ", u"host" },
        { std::u16string(u"host \0  ", 8), u"host" },
        { std::u16string(u" \0ho\0st", 7), u"host" },
        { std::u16string(1, u'\0'), u"" },
        { u"my pc", u"my pc" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanSystemName(c.raw), c.clean) << toUtf8(c.raw);
}

void expectClean(const std::u16string& name)
{
    EXPECT_EQ(name.find(u'\0'), std::u16string::npos) << toUtf8(name);
    EXPECT_EQ(automation::trim(name), name) << toUtf8(name);
}

TEST(SystemNames, ComputerAndUserNamesAreClean)
{
    const std::u16string computer = Get_CoputerName();
    EXPECT_FALSE(computer.empty());
    expectClean(computer);
    expectClean(Get_UserName());
}

}  // namespace
}  // namespace vm::util
