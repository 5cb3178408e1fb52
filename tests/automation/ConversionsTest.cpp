#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "TestSupport.h"
#include "automation/Object.h"

namespace vm::automation {
namespace {

// What a conversion gives: a value, or the error it raises.
struct Outcome {
    double value = 0;
    int error = 0;
};

Outcome gives(double value)
{
    return { value, 0 };
}
Outcome fails(int error)
{
    return { 0, error };
}

template <typename Convert>
void expectOutcome(const Outcome& expected, Convert&& convert, const Variant& input, const char* what)
{
    double actual = 0;
    const int error = errorOf([&] { actual = static_cast<double>(convert(input)); });
    EXPECT_EQ(error, expected.error) << what << " of " << testing::PrintToString(input);
    if (expected.error == 0 && error == 0) {
        EXPECT_EQ(actual, expected.value) << what << " of " << testing::PrintToString(input);
    }
}

// An object whose default member is a fixed value, as a host's object would be.
class ValueObject : public Object {
public:
    explicit ValueObject(Variant value)
        : m_value(std::move(value))
    { }
    std::u16string className() const override { return u"ValueObject"; }
    Variant invoke(std::u16string_view member, InvokeKind, std::vector<Variant>&) override
    {
        if (!member.empty())
            raise(err::UnknownMember);
        return m_value;
    }

private:
    Variant m_value;
};

Variant objectWith(Variant value)
{
    return Variant(std::shared_ptr<Object>(std::make_shared<ValueObject>(std::move(value))));
}
Variant nothing()
{
    return Variant(std::shared_ptr<Object>());
}
Variant arrayOf(std::vector<Variant> items)
{
    return Variant(SafeArray { 0, std::move(items) });
}

TEST(Conversions, WholeNumbersRoundHalvesToEvenAndOverflow)
{
    struct Case {
        Variant input;
        Outcome cint, clng, cbyte;
    };
    const Case cases[] = {
        { 0.5, gives(0), gives(0), gives(0) },
        { 1.5, gives(2), gives(2), gives(2) },
        { 2.5, gives(2), gives(2), gives(2) },
        { 3.5, gives(4), gives(4), gives(4) },
        { 2.4999, gives(2), gives(2), gives(2) },
        { 2.5001, gives(3), gives(3), gives(3) },
        { -0.5, gives(0), gives(0), gives(0) },
        { -2.5, gives(-2), gives(-2), fails(err::Overflow) },
        { -3.5, gives(-4), gives(-4), fails(err::Overflow) },
        { -1.0, gives(-1), gives(-1), fails(err::Overflow) },
        { 32767.4, gives(32767), gives(32767), fails(err::Overflow) },
        { 32767.5, fails(err::Overflow), gives(32768), fails(err::Overflow) },
        { -32768.5, gives(-32768), gives(-32768), fails(err::Overflow) },
        { -32769.0, fails(err::Overflow), gives(-32769), fails(err::Overflow) },
        { 254.5, gives(254), gives(254), gives(254) },
        { 255.4, gives(255), gives(255), gives(255) },
        { 255.5, gives(256), gives(256), fails(err::Overflow) },
        { 2147483647.4, fails(err::Overflow), gives(2147483647), fails(err::Overflow) },
        { 2147483647.5, fails(err::Overflow), fails(err::Overflow), fails(err::Overflow) },
        { -2147483648.5, fails(err::Overflow), gives(-2147483648.0), fails(err::Overflow) },
        { 1e300, fails(err::Overflow), fails(err::Overflow), fails(err::Overflow) },
        { Variant(), gives(0), gives(0), gives(0) },
        { Variant::null(), fails(err::InvalidUseOfNull), fails(err::InvalidUseOfNull), fails(err::InvalidUseOfNull) },
        { true, gives(-1), gives(-1), fails(err::Overflow) },
        { false, gives(0), gives(0), gives(0) },
        { uint8_t { 200 }, gives(200), gives(200), gives(200) },
        { int16_t { -5 }, gives(-5), gives(-5), fails(err::Overflow) },
        { int32_t { 40000 }, fails(err::Overflow), gives(40000), fails(err::Overflow) },
        { 2.5f, gives(2), gives(2), gives(2) },
        { Currency { 35000 }, gives(4), gives(4), gives(4) },
        { Date { 36526.5 }, fails(err::Overflow), gives(36526), fails(err::Overflow) },
        { u"2.5", gives(2), gives(2), gives(2) },
        { u" 12 ", gives(12), gives(12), gives(12) },
        { u"1,000", gives(1000), gives(1000), fails(err::Overflow) },
        { u"&HFF", gives(255), gives(255), gives(255) },
        { u"-7", gives(-7), gives(-7), fails(err::Overflow) },
        { u"abc", fails(err::TypeMismatch), fails(err::TypeMismatch), fails(err::TypeMismatch) },
        { u"12abc", fails(err::TypeMismatch), fails(err::TypeMismatch), fails(err::TypeMismatch) },
        { u"", fails(err::TypeMismatch), fails(err::TypeMismatch), fails(err::TypeMismatch) },
        { arrayOf({ 1 }), fails(err::TypeMismatch), fails(err::TypeMismatch), fails(err::TypeMismatch) },
        { objectWith(7.5), gives(8), gives(8), gives(8) },
        { nothing(), fails(err::ObjectNotSet), fails(err::ObjectNotSet), fails(err::ObjectNotSet) },
    };
    for (const auto& c : cases) {
        expectOutcome(c.cint, CInt, c.input, "CInt");
        expectOutcome(c.clng, CLng, c.input, "CLng");
        expectOutcome(c.cbyte, CByte, c.input, "CByte");
    }
}

TEST(Conversions, CDblReadsNumbersAndText)
{
    struct Case {
        Variant input;
        Outcome expected;
    };
    const Case cases[] = {
        { Variant(), gives(0) },
        { true, gives(-1) },
        { false, gives(0) },
        { uint8_t { 255 }, gives(255) },
        { int16_t { -32768 }, gives(-32768) },
        { int32_t { 123456 }, gives(123456) },
        { 0.25f, gives(0.25) },
        { Currency { 12345 }, gives(1.2345) },
        { Currency { -5 }, gives(-0.0005) },
        { Date { 36526.25 }, gives(36526.25) },
        { u"1234.5", gives(1234.5) },
        { u"  -0.5  ", gives(-0.5) },
        { u"+3", gives(3) },
        { u".5", gives(0.5) },
        { u"5.", gives(5) },
        { u"1,000.25", gives(1000.25) },
        { u"1e3", gives(1000) },
        { u"1E-2", gives(0.01) },
        { u"2.5D2", gives(250) },
        { u"&HFF", gives(255) },
        { u"&HFFFF", gives(-1) },
        { u"&H10000", gives(65536) },
        { u"&O17", gives(15) },
        { u"1e400", fails(err::Overflow) },
        { u"", fails(err::TypeMismatch) },
        { u"   ", fails(err::TypeMismatch) },
        { u".", fails(err::TypeMismatch) },
        { u"-", fails(err::TypeMismatch) },
        { u"1e", fails(err::TypeMismatch) },
        { u"1 2", fails(err::TypeMismatch) },
        { u"&H", fails(err::TypeMismatch) },
        { u"abc", fails(err::TypeMismatch) },
        { Variant::null(), fails(err::InvalidUseOfNull) },
        { Variant::missing(), fails(err::TypeMismatch) },
        { arrayOf({}), fails(err::TypeMismatch) },
        { objectWith(u"2.5"), gives(2.5) },
        { nothing(), fails(err::ObjectNotSet) },
    };
    for (const auto& c : cases)
        expectOutcome(c.expected, CDbl, c.input, "CDbl");
}

TEST(Conversions, CSngNarrowsAndOverflows)
{
    struct Case {
        Variant input;
        Outcome expected;
    };
    const Case cases[] = {
        { 0.1, gives(static_cast<double>(0.1f)) },
        { -1.5, gives(-1.5) },
        { u"3.25", gives(3.25) },
        { 3.4e38, gives(static_cast<double>(3.4e38f)) },
        { 1e39, fails(err::Overflow) },
        { -1e39, fails(err::Overflow) },
        { Variant::null(), fails(err::InvalidUseOfNull) },
        { u"x", fails(err::TypeMismatch) },
    };
    for (const auto& c : cases)
        expectOutcome(c.expected, CSng, c.input, "CSng");
}

TEST(Conversions, CBoolTakesWordsAndNumbers)
{
    struct Case {
        Variant input;
        Outcome expected;
    };
    const Case cases[] = {
        { Variant(), gives(false) },
        { true, gives(true) },
        { false, gives(false) },
        { 0.0, gives(false) },
        { 0.1, gives(true) },
        { -1.0, gives(true) },
        { uint8_t { 0 }, gives(false) },
        { Currency { 1 }, gives(true) },
        { u"True", gives(true) },
        { u"TRUE", gives(true) },
        { u"false", gives(false) },
        { u" True ", gives(true) },
        { u"1", gives(true) },
        { u"0", gives(false) },
        { u"0.0", gives(false) },
        { u"-2", gives(true) },
        { u"yes", fails(err::TypeMismatch) },
        { u"", fails(err::TypeMismatch) },
        { Variant::null(), fails(err::InvalidUseOfNull) },
    };
    for (const auto& c : cases)
        expectOutcome(c.expected, CBool, c.input, "CBool");
}

TEST(Conversions, CCurKeepsFourDecimals)
{
    struct Case {
        Variant input;
        Outcome expected;  // the scaled value
    };
    const Case cases[] = {
        { Variant(), gives(0) },
        { 2.5, gives(25000) },
        { -0.5, gives(-5000) },
        { 1.23456, gives(12346) },
        { u"1.5", gives(15000) },
        { true, gives(-10000) },
        { int32_t { 2147483647 }, gives(21474836470000.0) },
        { Currency { 123 }, gives(123) },
        { 900000000000000.0, gives(9e18) },
        { 1e15, fails(err::Overflow) },
        { -1e15, fails(err::Overflow) },
        { Variant::null(), fails(err::InvalidUseOfNull) },
        { u"abc", fails(err::TypeMismatch) },
    };
    for (const auto& c : cases)
        expectOutcome(
            c.expected, [](const Variant& v) { return CCur(v).scaled; }, c.input, "CCur");
}

TEST(Conversions, CStrWritesThePlatformsText)
{
    struct Case {
        Variant input;
        const char16_t* expected;
    };
    const Case cases[] = {
        { Variant(), u"" },
        { true, u"True" },
        { false, u"False" },
        { uint8_t { 7 }, u"7" },
        { int16_t { -32768 }, u"-32768" },
        { int32_t { 123456 }, u"123456" },
        { 0.0, u"0" },
        { 1.0, u"1" },
        { 0.5, u"0.5" },
        { -0.5, u"-0.5" },
        { 1234.56, u"1234.56" },
        { 0.0001, u"0.0001" },
        { 0.00012345, u"0.00012345" },
        { 0.00001, u"1E-05" },
        { -1.5e-10, u"-1.5E-10" },
        { 100000.0, u"100000" },
        { 123456789012345.0, u"123456789012345" },
        { 1e15, u"1E+15" },
        { 1.5e15, u"1.5E+15" },
        { 999999999999999.9, u"1E+15" },
        { 1e100, u"1E+100" },
        { 1.0 / 3, u"0.333333333333333" },
        { 2.0 / 3, u"0.666666666666667" },
        { 0.1 + 0.2, u"0.3" },
        { 1.0f / 3, u"0.3333333" },
        { 0.1f, u"0.1" },
        { 3.5f, u"3.5" },
        { 1234567.0f, u"1234567" },
        { 1e7f, u"1E+07" },
        { 1.5e-6f, u"1.5E-06" },
        { 0.0f, u"0" },
        { Currency { 12345 }, u"1.2345" },
        { Currency { 10000 }, u"1" },
        { Currency { 1230000 }, u"123" },
        { Currency { -5000 }, u"-0.5" },
        { Currency { -1 }, u"-0.0001" },
        { Currency { 0 }, u"0" },
        { Currency { std::numeric_limits<int64_t>::min() }, u"-922337203685477.5808" },
        { Date { 36526 }, u"01-01-2000" },
        { u"text", u"text" },
        { objectWith(int16_t { 42 }), u"42" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.input), c.expected) << testing::PrintToString(c.input);
}

TEST(Conversions, CStrRefusesWhatHasNoText)
{
    struct Case {
        Variant input;
        int error;
    };
    const Case cases[] = {
        { Variant::null(), err::InvalidUseOfNull },
        { arrayOf({ u"a" }), err::TypeMismatch },
        { nothing(), err::ObjectNotSet },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { CStr(c.input); }), c.error) << testing::PrintToString(c.input);
}

TEST(Conversions, StrReservesABlankForTheSign)
{
    struct Case {
        Variant input;
        Variant expected;
    };
    const Case cases[] = {
        { int32_t { 5 }, u" 5" },
        { int32_t { -5 }, u"-5" },
        { int32_t { 0 }, u" 0" },
        { 1.5, u" 1.5" },
        { -459.65, u"-459.65" },
        { 0.5, u" .5" },
        { -0.25, u"-.25" },
        { 1e15, u" 1E+15" },
        { int16_t { -32768 }, u"-32768" },
        { u"12", u" 12" },
        { u"-3.5", u"-3.5" },
        { true, u"True" },
        { Variant::null(), Variant::null() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(c.input), c.expected) << testing::PrintToString(c.input);
    EXPECT_EQ(errorOf([] { Str(u"abc"); }), err::TypeMismatch);
}

TEST(Conversions, ValReadsTheLeadingNumber)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    const Case cases[] = {
        { u"", 0 },
        { u"abc", 0 },
        { u"  12abc", 12 },
        { u"1 2 3", 123 },
        { u"\t1\n2", 12 },
        { u"  -  3", -3 },
        { u"+7", 7 },
        { u"--1", 0 },
        { u"1,000", 1 },
        { u"1.2.3", 1.2 },
        { u".5", 0.5 },
        { u"-.5", -0.5 },
        { u"1e3", 1000 },
        { u"1E-2x", 0.01 },
        { u"1d2", 100 },
        { u"1e", 1 },
        { u"1e+", 1 },
        { u"-12.5e-1x", -1.25 },
        { u"&HFF", 255 },
        { u"&hff", 255 },
        { u" & H 1 0", 16 },
        { u"&HFFFF", -1 },
        { u"&H8000", -32768 },
        { u"&H7FFF", 32767 },
        { u"&H10000", 65536 },
        { u"&HFFFFFFFF", -1 },
        { u"&HFFZ", 255 },
        { u"&H", 0 },
        { u"&HG", 0 },
        { u"&O17", 15 },
        { u"&O8", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(c.text), c.expected) << testing::PrintToString(std::u16string(c.text));
}

TEST(Conversions, ValOverflowsBeyondDouble)
{
    const char16_t* texts[] = { u"1e400", u"&H1FFFFFFFF" };
    for (const auto* text : texts)
        EXPECT_EQ(errorOf([&] { Val(text); }), err::Overflow) << testing::PrintToString(std::u16string(text));
}

TEST(Conversions, IntRoundsDownAndFixTowardsZero)
{
    struct Case {
        double value, intValue, fixValue;
    };
    const Case cases[] = {
        { 1.5, 1, 1 },
        { -1.5, -2, -1 },
        { -0.5, -1, 0 },
        { 1.999, 1, 1 },
        { 2, 2, 2 },
        { -2, -2, -2 },
        { -2.0001, -3, -2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(c.value), c.intValue) << c.value;
        EXPECT_EQ(Fix(c.value), c.fixValue) << c.value;
    }
}

TEST(Conversions, RoundTakesHalvesToEven)
{
    struct Case {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {
        { 2.5, 0, 2 },
        { 3.5, 0, 4 },
        { -2.5, 0, -2 },
        { -3.5, 0, -4 },
        { 0.5, 0, 0 },
        { 1.5, 0, 2 },
        { 12.5, 0, 12 },
        { 2.4, 0, 2 },
        { 2.6, 0, 3 },
        { -2.6, 0, -3 },
        { 2.345, 2, 2.35 },  // 2.345 * 100 is 234.50000000000003 in binary
        { 0.125, 2, 0.12 },
        { 0.375, 2, 0.38 },
        { -0.125, 2, -0.12 },
        { 0.0625, 3, 0.062 },
        { 1234.5678, 2, 1234.57 },
        { 1234.5678, 30, 1234.5678 },
        { 7, 2, 7 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Round(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    EXPECT_EQ(errorOf([] { Round(1.5, -1); }), err::InvalidProcedureCall);
}

TEST(Conversions, IsNumericTextAgreesWithCDbl)
{
    struct Case {
        const char16_t* text;
        bool numeric;
    };
    const Case cases[] = {
        { u"12", true },
        { u" 12 ", true },
        { u"-1.5e3", true },
        { u"1,000", true },
        { u"&HFF", true },
        { u"1e400", true },
        { u"", false },
        { u" ", false },
        { u".", false },
        { u"abc", false },
        { u"12abc", false },
        { u"12:30", false },
        { u"2024-01-15", false },
    };
    for (const auto& c : cases) {
        const std::u16string text(c.text);
        EXPECT_EQ(isNumericText(text), c.numeric) << testing::PrintToString(text);
        if (c.numeric) {
            EXPECT_NE(errorOf([&] { CDbl(text); }), err::TypeMismatch) << testing::PrintToString(text);
        }
    }
}

TEST(Conversions, CompareVariantsFollowsThePlatform)
{
    struct Case {
        Variant a, b;
        std::optional<int> sign;
    };
    const Case cases[] = {
        { Variant::null(), int32_t { 1 }, std::nullopt },
        { u"a", Variant::null(), std::nullopt },
        { Variant::null(), Variant::null(), std::nullopt },
        { Variant(), Variant::null(), std::nullopt },
        { int32_t { 1 }, int32_t { 2 }, -1 },
        { 2.5, int16_t { 2 }, 1 },
        { int16_t { 2 }, 2.0, 0 },
        { Currency { 20000 }, 2.0f, 0 },
        { true, false, -1 },
        { true, int32_t { -1 }, 0 },
        { Date { 36526 }, int32_t { 36526 }, 0 },
        { int32_t { 5 }, u"10", -1 },
        { u"10", int32_t { 5 }, 1 },
        { int32_t { 100 }, u"", -1 },
        { Variant(), u"", 0 },
        { u"", Variant(), 0 },
        { Variant(), u"a", -1 },
        { u"a", Variant(), 1 },
        { Variant(), int32_t { 0 }, 0 },
        { Variant(), -1.0, 1 },
        { Variant(), Variant(), 0 },
        { u"a", u"b", -1 },
        { u"B", u"a", -1 },
        { u"abc", u"ab", 1 },
        { u"abc", u"abc", 0 },
        { u"\u00E9", u"z", 1 },
        { objectWith(int32_t { 3 }), int32_t { 4 }, -1 },
        { u"x", objectWith(u"x"), 0 },
    };
    for (const auto& c : cases) {
        const auto result = compareVariants(c.a, c.b);
        const auto sign = result ? std::optional<int>((*result > 0) - (*result < 0)) : std::nullopt;
        EXPECT_EQ(sign, c.sign) << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
    }
    EXPECT_EQ(errorOf([] { compareVariants(arrayOf({}), int32_t { 1 }); }), err::TypeMismatch);
}

TEST(Conversions, CoerceGivesTheTargetType)
{
    struct Case {
        Variant input;
        VarType target;
        Variant expected;
        int error;
    };
    const Variant list = arrayOf({ int32_t { 1 } });
    const Variant object = objectWith(int32_t { 1 });
    const Case cases[] = {
        { u"42", VarType::Long, int32_t { 42 }, 0 },
        { 3.5, VarType::Integer, int16_t { 4 }, 0 },
        { 255.0, VarType::Byte, uint8_t { 255 }, 0 },
        { 1.5, VarType::Single, 1.5f, 0 },
        { int32_t { 2 }, VarType::Double, 2.0, 0 },
        { 2.5, VarType::Currency, Currency { 25000 }, 0 },
        { int32_t { 36526 }, VarType::Date, Date { 36526 }, 0 },
        { int32_t { 1 }, VarType::String, u"1", 0 },
        { true, VarType::String, u"True", 0 },
        { int32_t { 0 }, VarType::Boolean, false, 0 },
        { u"True", VarType::Boolean, true, 0 },
        { Variant(), VarType::String, u"", 0 },
        { Variant(), VarType::Long, int32_t { 0 }, 0 },
        { list, VarType::Array, list, 0 },
        { object, VarType::Object, object, 0 },
        { u"x", VarType::Integer, {}, err::TypeMismatch },
        { int32_t { 70000 }, VarType::Integer, {}, err::Overflow },
        { 256.0, VarType::Byte, {}, err::Overflow },
        { Variant::null(), VarType::Long, {}, err::InvalidUseOfNull },
        { int32_t { 1 }, VarType::Array, {}, err::TypeMismatch },
        { int32_t { 1 }, VarType::Object, {}, err::TypeMismatch },
    };
    for (const auto& c : cases) {
        Variant actual;
        EXPECT_EQ(errorOf([&] { actual = coerce(c.input, c.target); }), c.error)
            << testing::PrintToString(c.input) << " to " << typeName(c.target);
        if (c.error == 0) {
            EXPECT_EQ(actual, c.expected) << testing::PrintToString(c.input) << " to " << typeName(c.target);
        }
    }
}

}  // namespace
}  // namespace vm::automation
