#include "cups/FilterOptions.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vm::cups {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

TEST(JobOptions, AreReadAsLibcupsReadsThem)
{
    struct Case {
        std::string text;
        Options options;
    };
    const Case cases[] = {
        { "media=A4 landscape", { { "media", "A4" }, { "landscape", "true" } } },
        { "  copy-set='ORIGINAL, DUPLICATE'  nocollate",
            { { "copy-set", "ORIGINAL, DUPLICATE" }, { "collate", "false" } } },
        { "job-name=\"a \\\"big\\\" bill\"", { { "job-name", "a \"big\" bill" } } },
        { "a=b\\ c", { { "a", "b c" } } },
        { "col={x=1 y=2}", { { "col", "{x=1 y=2}" } } },
        { "media=A4 media=Letter", { { "media", "Letter" } } },
        { "page-ranges=", { { "page-ranges", "" } } },
        { "", {} },
        { "   ", {} },
        { "no", { { "no", "true" } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(jobOptions(c.text), c.options) << c.text;
}

TEST(JobOptions, LandscapeIsAskedForByNameOrOrientation)
{
    EXPECT_TRUE(filterSettings("landscape").paper.landscape);
    EXPECT_TRUE(filterSettings("orientation-requested=4").paper.landscape);
    EXPECT_FALSE(filterSettings("nolandscape").paper.landscape);
    EXPECT_FALSE(filterSettings("media=A4").paper.landscape);
    const FilterSettings moved = filterSettings("escp-offset='1in,-0.5in' copy-set=gst");
    EXPECT_DOUBLE_EQ(moved.paper.offsetX, 360);
    EXPECT_DOUBLE_EQ(moved.paper.offsetY, -180);
    EXPECT_EQ(moved.paper.copySet.size(), 3u);
}

}  // namespace
}  // namespace vm::cups
