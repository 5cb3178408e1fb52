#include <gtest/gtest.h>

#include "controls/PropertyBag.h"

namespace vm::controls {
namespace {

using automation::Variant;

TEST(PropertyBag, ValueEqualToItsDefaultIsNotStored)
{
    PropertyBag bag;
    bag.writeProperty(u"CaptionStyle", int32_t { 2 }, int32_t { 2 });
    bag.writeProperty(u"Caption", u"Zoom", u"SpLebal1");
    EXPECT_EQ(bag.keys(), (std::vector<std::u16string> { u"Caption" }));
    EXPECT_EQ(bag.readProperty(u"CaptionStyle", int32_t { 2 }).longValue(), 2);
    EXPECT_EQ(bag.readProperty(u"caption", u"SpLebal1").string(), u"Zoom");
}

TEST(PropertyBag, WritingTheDefaultAgainForgetsTheStoredValue)
{
    PropertyBag bag;
    bag.writeProperty(u"View3D", int32_t { 1 }, int32_t { 0 });
    bag.writeProperty(u"View3D", int32_t { 0 }, int32_t { 0 });
    EXPECT_FALSE(bag.contains(u"View3D"));
}

TEST(PropertyBag, FontsAreStoredApartFromValues)
{
    PropertyBag bag;
    const FontSpec container { u"MS Sans Serif", 8.25, false };
    const FontSpec bold { u"Arial", 10, true };
    bag.writeFont(u"Font", container, container);
    EXPECT_FALSE(bag.contains(u"Font"));
    bag.writeFont(u"Font", bold, container);
    EXPECT_EQ(bag.readFont(u"Font", container), bold);
    EXPECT_EQ(bag.readProperty(u"Font", int32_t { 7 }).longValue(), 7);
}

}  // namespace
}  // namespace vm::controls
