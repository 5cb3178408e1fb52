#include "util/Colours.h"

#include <gtest/gtest.h>

#include "ErrorMatchers.h"

namespace vm::util {
namespace {

TEST(Colours, SplitIntoRedGreenBlue)
{
    const struct {
        int32_t colour;
        uint8_t red, green, blue;
    } cases[] = {
        { 0x00332211, 0x11, 0x22, 0x33 },
        { 0, 0, 0, 0 },
        { 0x00FFFFFF, 0xFF, 0xFF, 0xFF },
        { 0x000000FF, 0xFF, 0, 0 },
        { 0x0000FF00, 0, 0xFF, 0 },
        { 0x00FF0000, 0, 0, 0xFF },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RgbR(c.colour), c.red) << std::hex << c.colour;
        EXPECT_EQ(RgbG(c.colour), c.green) << std::hex << c.colour;
        EXPECT_EQ(RgbB(c.colour), c.blue) << std::hex << c.colour;
    }
}

TEST(Colours, RedOfANegativeValueIsItsLowByte)
{
    const struct {
        int32_t colour;
        uint8_t red;
    } cases[] = { { -1, 0xFF }, { -256, 0 }, { -255, 0x01 }, { INT32_MIN, 0 }, { 0x7FFFFFFF, 0xFF } };
    for (const auto& c : cases)
        EXPECT_EQ(RgbR(c.colour), c.red) << c.colour;
}

TEST(Colours, GreenIgnoresEverythingAboveTheLowWord)
{
    EXPECT_EQ(RgbG(0x7FFF1200), 0x12);
    EXPECT_EQ(RgbG(-65536), 0);
}

TEST(Colours, ComponentsOutsideAByteOverflow)
{
    const int32_t greenOverflows[] = { -1, -256, INT32_MIN + 1 };
    for (int32_t colour : greenOverflows)
        EXPECT_AUTOMATION_ERROR(RgbG(colour), automation::err::Overflow);
    const int32_t blueOverflows[] = { -1, -65536, 0x01000000, 0x7FFFFFFF, INT32_MIN };
    for (int32_t colour : blueOverflows)
        EXPECT_AUTOMATION_ERROR(RgbB(colour), automation::err::Overflow);
}

}  // namespace
}  // namespace vm::util
