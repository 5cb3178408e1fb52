#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "escp/PageRanges.h"
#include "escp/Paper.h"

namespace vm::escp {
namespace {

TEST(PaperNames, SizesAreReadWithTheirUnits)
{
    const std::string digits309(309, '9');
    struct Case {
        std::string name;
        bool known;
        double width, height;  // in 1/360 inch
    };
    const Case cases[] = {
        { "A4", true, 210 / 25.4 * 360, 297 / 25.4 * 360 },
        { "letter", true, 8.5 * 360, 11 * 360 },
        { "Legal", true, 8.5 * 360, 14 * 360 },
        { "8.5x12in", true, 8.5 * 360, 12 * 360 },
        { "210X305MM", true, 210 / 25.4 * 360, 305 / 25.4 * 360 },
        { "2000x2000mm", true, 2000 / 25.4 * 360, 2000 / 25.4 * 360 },
        { "2001x10mm", false, 0, 0 },
        { "0x10in", false, 0, 0 },
        { "8.x11in", false, 0, 0 },
        { ".5x11in", false, 0, 0 },
        { "8.5x11", false, 0, 0 },
        { "8.5y11in", false, 0, 0 },
        { "8.5x11x12in", false, 0, 0 },
        { "-8x11in", false, 0, 0 },
        { "in", false, 0, 0 },
        { "", false, 0, 0 },
        // A 309-digit size aborted the program (std::stod out of range).
        { digits309 + "x11in", false, 0, 0 },
        { "8.5x" + digits309 + "mm", false, 0, 0 },
    };
    for (const auto& c : cases) {
        const auto size = paperNamed(c.name);
        ASSERT_EQ(size.has_value(), c.known) << c.name;
        if (size) {
            EXPECT_NEAR(size->width, c.width, 1e-6) << c.name;
            EXPECT_NEAR(size->height, c.height, 1e-6) << c.name;
        }
    }
}

TEST(PageRanges, ListsOfPagesAreReadWithoutRecursion)
{
    using Ranges = std::vector<std::pair<int, int>>;
    std::string thousands;
    for (int page = 1; page <= 200; ++page)
        thousands += std::to_string(page) + ",";
    thousands += "201";
    std::string fiftyThousand;
    while (fiftyThousand.size() < 50000)
        fiftyThousand += "1,";
    fiftyThousand += "1";
    struct Case {
        std::string text;
        std::optional<Ranges> ranges;
    };
    const Case cases[] = {
        { "1-3,5,8-", Ranges { { 1, 3 }, { 5, 5 }, { 8, INT_MAX } } },
        { " 2 - 4 , 7 ", Ranges { { 2, 4 }, { 7, 7 } } },
        { "-3", Ranges { { 1, 3 } } },
        { "999999999", Ranges { { 999999999, 999999999 } } },
        { "1000000000", std::nullopt },
        { "3-1", std::nullopt },
        { "0", std::nullopt },
        { "", std::nullopt },
        { "-", std::nullopt },
        { "1,,2", std::nullopt },
        { "5 6", std::nullopt },
        { "1-2-3", std::nullopt },
        { "a", std::nullopt },
        { "1" + std::string(MaxPageRangesLength - 1, ' '), Ranges { { 1, 1 } } },
        { "1" + std::string(MaxPageRangesLength, ' '), std::nullopt },
        // 50,000 characters overflowed the stack in std::regex.
        { fiftyThousand, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePageRanges(c.text), c.ranges) << c.text.substr(0, 40);
    const auto many = parsePageRanges(thousands);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->size(), 201u);
}

}  // namespace
}  // namespace vm::escp
