/*
 * Tests fix the value model of Variant: each kind of value maps to one VarType and type name,
 * equality demands matching type as well as value, and SafeArray addresses elements from its lower
 * bound with a subscript error outside the bounds. Plain is the smallest Object that can sit in a
 * variant, giving object cases distinct identities, and errorOf turns a raised automation error
 * into its number, 0 when nothing is raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "automation/Object.h"

namespace vm::automation {
namespace {

// Answers every member call with UnknownMember, since these tests only need objects to hold and
// compare, never to call.
class Plain : public Object {
public:
    std::u16string className() const override { return u"Plain"; }
    Variant invoke(std::u16string_view, InvokeKind, std::vector<Variant>&) override { raise(err::UnknownMember); }
};

TEST(Variant, EachValueHasItsType)
{
    struct Case {
        Variant value;
        VarType type;
        const char* name;
        bool numeric;
    };
    // Boolean, Currency and Date count as numeric while strings, objects, arrays and Empty, Null
    // and Missing do not; a C string, a string_view and a u16string all make a String.
    const Case cases[] = {
        { Variant(), VarType::Empty, "Empty", false },
        { Variant::null(), VarType::Null, "Null", false },
        { true, VarType::Boolean, "Boolean", true },
        { uint8_t { 1 }, VarType::Byte, "Byte", true },
        { int16_t { 1 }, VarType::Integer, "Integer", true },
        { int32_t { 1 }, VarType::Long, "Long", true },
        { 1.0f, VarType::Single, "Single", true },
        { 1.0, VarType::Double, "Double", true },
        { Currency { 1 }, VarType::Currency, "Currency", true },
        { Date { 1 }, VarType::Date, "Date", true },
        { u"x", VarType::String, "String", false },
        { std::u16string_view(u"x"), VarType::String, "String", false },
        { std::u16string(u"x"), VarType::String, "String", false },
        { std::shared_ptr<Object>(std::make_shared<Plain>()), VarType::Object, "Object", false },
        { SafeArray {}, VarType::Array, "Array", false },
        { Variant::missing(), VarType::Missing, "Missing", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.name;
        EXPECT_STREQ(typeName(c.value.type()), c.name);
        EXPECT_EQ(c.value.isNumeric(), c.numeric) << c.name;
        EXPECT_EQ(c.value.isEmpty(), c.type == VarType::Empty) << c.name;
        EXPECT_EQ(c.value.isNull(), c.type == VarType::Null) << c.name;
        EXPECT_EQ(c.value.isMissing(), c.type == VarType::Missing) << c.name;
        EXPECT_EQ(c.value.isString(), c.type == VarType::String) << c.name;
        EXPECT_EQ(c.value.isObject(), c.type == VarType::Object) << c.name;
        EXPECT_EQ(c.value.isArray(), c.type == VarType::Array) << c.name;
    }
}

TEST(Variant, EqualityNeedsTheSameTypeAndValue)
{
    const auto first = std::shared_ptr<Object>(std::make_shared<Plain>());
    const auto second = std::shared_ptr<Object>(std::make_shared<Plain>());
    struct Case {
        Variant a, b;
        bool equal;
    };
    // Each pair differs in one respect: Integer 1 and Long 1 differ by type alone, as do Date 5
    // and Double 5; strings compare case-sensitively; two distinct Plain objects differ while one
    // equals itself; arrays compare lower bound and then each element's type and value.
    const Case cases[] = {
        { Variant(), Variant(), true },
        { Variant::null(), Variant::null(), true },
        { Variant::missing(), Variant::missing(), true },
        { Variant(), Variant::null(), false },
        { Variant(), Variant::missing(), false },
        { int16_t { 1 }, int32_t { 1 }, false },
        { 1.0, 1.0f, false },
        { int32_t { 1 }, int32_t { 1 }, true },
        { int32_t { 1 }, int32_t { 2 }, false },
        { u"a", u"a", true },
        { u"a", u"A", false },
        { Currency { 5 }, Currency { 5 }, true },
        { Date { 5 }, 5.0, false },
        { first, first, true },
        { first, second, false },
        { SafeArray { 1, { int32_t { 1 }, u"a" } }, SafeArray { 1, { int32_t { 1 }, u"a" } }, true },
        { SafeArray { 0, { int32_t { 1 } } }, SafeArray { 1, { int32_t { 1 } } }, false },
        { SafeArray { 0, { int32_t { 1 } } }, SafeArray { 0, { int16_t { 1 } } }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
}

TEST(Variant, ArrayBoundsAndSubscripts)
{
    struct Case {
        int32_t lbound;
        size_t count;
        int32_t ubound;
    };
    // Each row is lower bound, element count and expected upper bound, so ubound is lbound + count
    // - 1: { 1, 3, 3 } spans 1..3, and an empty array gives lbound - 1, as in { 0, 0, -1 }.
    const Case cases[] = { { 0, 3, 2 }, { 1, 3, 3 }, { -2, 1, -2 }, { 0, 0, -1 }, { 1, 0, 0 } };
    for (const auto& c : cases) {
        const SafeArray array { c.lbound, std::vector<Variant>(c.count, Variant(int32_t { 7 })) };
        EXPECT_EQ(array.ubound(), c.ubound) << c.lbound << "+" << c.count;
        // Scans from two below the lower bound to two above the upper, so each bound and its outer
        // neighbours are checked; for an empty array every scanned index lies outside.
        for (int64_t index = c.lbound - 2; index <= c.ubound + 2; ++index) {
            const bool inside = index >= c.lbound && index <= c.ubound;
            EXPECT_EQ(array.hasIndex(index), inside) << index;
            // Any subscript inside the bounds reads without error and any outside raises
            // SubscriptOutOfRange.
            EXPECT_EQ(errorOf([&] { array.at(index); }), inside ? 0 : err::SubscriptOutOfRange) << index;
        }
    }
}

TEST(Variant, ArrayElementsAreAddressedFromTheLowerBound)
{
    // With lower bound 1, subscript 1 is the first element and 3 the last, not offsets from zero.
    const SafeArray array { 1, { u"one", u"two", u"three" } };
    EXPECT_EQ(array.at(1), Variant(u"one"));
    EXPECT_EQ(array.at(3), Variant(u"three"));
}

TEST(Variant, CopiesOfAnArrayVariantHoldTheSameItems)
{
    // The copy keeps lower bound 5, so its second item is subscript 6.
    const Variant original(SafeArray { 5, { int32_t { 1 }, int32_t { 2 } } });
    const Variant copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.array().lbound, 5);
    EXPECT_EQ(copy.array().at(6), Variant(int32_t { 2 }));
}

}  // namespace
}  // namespace vm::automation
