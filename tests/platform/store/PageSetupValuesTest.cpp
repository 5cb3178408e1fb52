#include <gtest/gtest.h>

#include "automation/Text.h"
#include "platform/store/PageSetupValues.h"
#include "support/TempRoot.h"

namespace vm::platform::store {
namespace {

TEST(PageSetupValues, NeverWrittenValuesReadAsTheirDefaults)
{
    test::TempRoot root;
    struct Case {
        std::u16string_view name;
        std::u16string_view value;
    };
    const Case cases[] = {
        { pagesetup::MarginTop, u"0.75" },
        { pagesetup::MarginBottom, u"0.75" },
        { pagesetup::MarginLeft, u"0.75" },
        { pagesetup::MarginRight, u"0.75" },
        { pagesetup::TextSize, u"2" },
        { pagesetup::Footer, u"&u&b&d" },
        { pagesetup::Header, u"&w&bPage &p of &P" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readPageSetupValue(c.name), c.value) << automation::toUtf8(c.name);
}

TEST(PageSetupValues, WrittenValuesLiveInAFileUnderTheRoot)
{
    test::TempRoot root;
    writePageSetupValue(pagesetup::Footer, u"&b Page &p of &P");
    writePageSetupValue(pagesetup::MarginLeft, u"0.5");
    EXPECT_EQ(pageSetupFile().parent_path(), root.path());
    const PageSetup setup = readPageSetup();
    EXPECT_EQ(setup.footer, u"&b Page &p of &P");
    EXPECT_EQ(setup.marginLeftInches, 0.5);
    EXPECT_EQ(setup.marginTopInches, 0.75);
    EXPECT_EQ(setup.textSize, 2);
}

TEST(PageSetupValues, TextSizeOutOfRangeCountsAsMedium)
{
    test::TempRoot root;
    writePageSetupValue(pagesetup::TextSize, u"9");
    EXPECT_EQ(readPageSetup().textSize, 2);
}

}  // namespace
}  // namespace vm::platform::store
