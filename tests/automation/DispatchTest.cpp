/*
 * Exercises member-table dispatch through Sample, a class reached only through invoke, which
 * forwards the name, kind and argument vector to one shared MemberTable. The tests show the
 * table's contract. Names match regardless of case. Argument counts and required values are
 * checked, and each argument is converted to its declared parameter type before the body runs.
 * By-reference parameters are written back in the parameter's type, and the result takes the
 * declared return type. A failing call must leave the caller's arguments untouched. Errors come
 * out as AutomationError numbers checked through errorOf.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "automation/Dispatch.h"

namespace vm::automation {
namespace {

// A small class reached only through its member table, as a host reaches the component.
class Sample : public Object {
public:
    std::u16string className() const override { return u"Sample"; }
    // Every Sample shares the single static table, and the object itself is passed in so bodies
    // can reach its fields.
    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        return table().invoke(*this, member, kind, args);
    }

    // Public so the property tests can check what a Caption put stored.
    std::u16string m_caption = u"initial";

private:
    static const MemberTable<Sample>& table();
};

const MemberTable<Sample>& Sample::table()
{
    // Built once on first use and returned by reference thereafter.
    static const MemberTable<Sample> members = [] {
        MemberTable<Sample> t;
        // Accumulate(ByRef total As Long, ByVal step As Long) As Long; changes both, only
        // the by-reference one reaches the caller.
        t.add(
            { u"Accumulate", MemberKind::Method, { byRef(u"total", ParamType::Long), byVal(u"step", ParamType::Long) },
                ParamType::Long, [](Sample&, CallArgs& a) {
                    // The body sees converted values: "5" arrives as Long 5. Zeroing the by-value
                    // step changes only the call's copy, and the caller's vector keeps its 3.0.
                    a.set(0, CLng(a[0]) + CLng(a[1]));
                    a.set(1, int32_t { 0 });
                    return a[0];
                } });
        // Describe(ByVal text As String, Optional ByVal times As Integer = 2,
        //          Optional ByVal suffix As Variant) As String
        t.add({ u"Describe", MemberKind::Method,
            { byVal(u"text", ParamType::String), optional(byVal(u"times", ParamType::Integer), int32_t { 2 }),
                optional(byVal(u"suffix", ParamType::Any)) },
            ParamType::String, [](Sample&, CallArgs& a) {
                std::u16string out;
                // a[1] is already an Integer, either the caller's value or the default 2. A value
                // of 0 gives an empty string.
                for (int i = 0; i < a[1].integer(); ++i)
                    out += a.string(0);
                // The suffix has no default, so when omitted it stays Missing and the body must
                // test for that before converting.
                return Variant(out + u"|" + (a[2].isMissing() ? u"missing" : CStr(a[2])));
            } });
        // Defaults(Optional b As Byte, Optional s As String, Optional d As Double, Optional v As Variant)
        t.add({ u"Defaults", MemberKind::Method,
            { optional(byVal(u"b", ParamType::Byte)), optional(byVal(u"s", ParamType::String)),
                optional(byVal(u"d", ParamType::Double)), optional(byVal(u"v", ParamType::Any)) },
            ParamType::Any, [](Sample&, CallArgs& a) {
                // Returns the values the body received so a test can see what each omitted
                // optional became.
                return Variant(SafeArray { 0, a.values() });
            } });
        // Twice(ByRef value As Double): a procedure.
        t.add({ u"Twice", MemberKind::Method, { byRef(u"value", ParamType::Double) }, std::nullopt,
            [](Sample&, CallArgs& a) {
                a.set(0, a.number(0) * 2);
                // Twice has no return type, so this value is dropped and invoke returns Empty.
                return Variant(u"ignored");
            } });
        // Rename(ByRef name): a Variant parameter takes whatever the body gives it.
        t.add({ u"Rename", MemberKind::Method, { byRef(u"name", ParamType::Any) }, std::nullopt,
            [](Sample&, CallArgs& a) {
                // An Any parameter keeps the Double as given; no conversion happens on write-back.
                a.set(0, 1.5);
                return Variant();
            } });
        // Parse(ByRef value As Integer): the body assigns text, the caller gets an Integer.
        t.add({ u"Parse", MemberKind::Method, { byRef(u"value", ParamType::Integer) }, std::nullopt,
            [](Sample&, CallArgs& a) {
                // The text is converted to the Integer parameter type on write-back, so the caller
                // receives int16_t 7.
                a.set(0, u"7");
                return Variant();
            } });
        // Count() As String: the result takes the declared type.
        t.add({ u"Count", MemberKind::Method, {}, ParamType::String,
            [](Sample&, CallArgs&) { return Variant(int32_t { 3 }); } });
        t.add({ u"Caption", MemberKind::PropertyGet, {}, ParamType::String,
            [](Sample& self, CallArgs&) { return Variant(self.m_caption); } });
        // Same name as the get above; the InvokeKind picks which entry runs.
        t.add({ u"Caption", MemberKind::PropertyPut, { byVal(u"value", ParamType::String) }, std::nullopt,
            [](Sample& self, CallArgs& a) {
                self.m_caption = a.string(0);
                return Variant();
            } });
        // Get-only, so assigning it fails.
        t.add({ u"Revision", MemberKind::PropertyGet, {}, ParamType::Long,
            [](Sample&, CallArgs&) { return Variant(int32_t { 36 }); } });
        return t;
    }();
    return members;
}

TEST(Dispatch, ByReferenceWritesBackInTheDeclaredTypeAndByValueDoesNot)
{
    Sample sample;
    std::vector<Variant> args { u"5", 3.0 };
    // "5" and 3.0 convert to Long 5 and 3, giving 8. args[0] becomes Long 8 rather than text, and
    // args[1] stays 3.0 because step is by value.
    EXPECT_EQ(sample.invoke(u"Accumulate", InvokeKind::Method, args), Variant(int32_t { 8 }));
    EXPECT_EQ(args[0], Variant(int32_t { 8 }));
    EXPECT_EQ(args[1], Variant(3.0));
}

TEST(Dispatch, WriteBackFollowsTheParameter)
{
    struct Case {
        const char16_t* member;
        Variant argument;
        Variant writtenBack;
    };
    // Write-back follows the parameter, not the argument. Integer 4 passed to the Double parameter
    // of Twice comes back as Double 8.0, and "1.25" comes back as 2.5.
    const Case cases[] = {
        { u"Twice", int16_t { 4 }, 8.0 },
        { u"Twice", u"1.25", 2.5 },
        { u"Rename", u"old", 1.5 },
        { u"Parse", 1.0, int16_t { 7 } },
    };
    Sample sample;
    for (const auto& c : cases) {
        std::vector<Variant> args { c.argument };
        EXPECT_EQ(sample.invoke(c.member, InvokeKind::Method, args), Variant()) << testing::PrintToString(c.member);
        EXPECT_EQ(args[0], c.writtenBack) << testing::PrintToString(c.member);
    }
}

TEST(Dispatch, OptionalParametersTakeTheirDefaults)
{
    struct Case {
        std::vector<Variant> args;
        const char16_t* expected;
    };
    // An explicit Missing takes the default just as an omission does. "1" converts to Integer 1.
    // Integer 7 becomes the text "7", but times 0 repeats it zero times.
    const Case cases[] = {
        { { u"ab" }, u"abab|missing" },
        { { u"ab", int32_t { 3 } }, u"ababab|missing" },
        { { u"ab", Variant::missing(), u"!" }, u"abab|!" },
        { { u"ab", u"1", int32_t { 5 } }, u"ab|5" },
        { { int32_t { 7 }, 0.0 }, u"|missing" },
    };
    Sample sample;
    // Copied by value because invoke needs a non-const vector to write back into.
    for (auto c : cases)
        EXPECT_EQ(sample.invoke(u"Describe", InvokeKind::Method, c.args), Variant(c.expected))
            << testing::PrintToString(c.expected);
}

TEST(Dispatch, OmittedOptionalsWithoutDefaultTakeTheTypesZero)
{
    Sample sample;
    std::vector<Variant> args;
    const Variant result = sample.invoke(u"Defaults", InvokeKind::Method, args);
    ASSERT_TRUE(result.isArray());
    // Omitted typed optionals become their type's zero (Byte 0, empty String, Double 0). The Any
    // parameter stays Missing.
    const std::vector<Variant> expected { uint8_t { 0 }, u"", 0.0, Variant::missing() };
    EXPECT_EQ(result.array().items, expected);
}

TEST(Dispatch, ResultTakesTheDeclaredType)
{
    Sample sample;
    // Count's body returns Long 3, and the declared String type turns it into "3".
    EXPECT_EQ(sample.call(u"Count"), Variant(u"3"));
    EXPECT_EQ(sample.get(u"Revision"), Variant(int32_t { 36 }));
}

TEST(Dispatch, NamesIgnoreCase)
{
    const char16_t* names[] = { u"Count", u"count", u"COUNT", u"cOuNt" };
    Sample sample;
    for (const auto* name : names)
        EXPECT_EQ(sample.call(name), Variant(u"3")) << testing::PrintToString(name);
}

TEST(Dispatch, PropertiesReadAndAssign)
{
    Sample sample;
    // Integer 12 is converted to the String parameter before the body stores it; the lowercase
    // name still matches.
    sample.put(u"caption", int32_t { 12 });
    EXPECT_EQ(sample.m_caption, u"12");
    sample.put(u"Caption", u"Report");
    EXPECT_EQ(sample.get(u"CAPTION"), Variant(u"Report"));
}

TEST(Dispatch, BadCallsRaiseThePlatformsErrors)
{
    struct Case {
        const char16_t* member;
        InvokeKind kind;
        std::vector<Variant> args;
        int error;
    };
    // Unknown names fail for every kind. Too few or too many arguments, and a put on a get-only
    // property or a method, give WrongArgumentCount. Missing in a required slot gives
    // ArgumentNotOptional. Conversion failures give TypeMismatch for bad text, Overflow for 1e10
    // into Long or 40000 into Integer, and InvalidUseOfNull for Null.
    const Case cases[] = {
        { u"Nonexistent", InvokeKind::Method, {}, err::UnknownMember },
        { u"Nonexistent", InvokeKind::PropertyGet, {}, err::UnknownMember },
        { u"Nonexistent", InvokeKind::PropertyPut, { int32_t { 1 } }, err::UnknownMember },
        { u"Accumulate", InvokeKind::Method, { int32_t { 1 } }, err::WrongArgumentCount },
        { u"Accumulate", InvokeKind::Method, {}, err::WrongArgumentCount },
        { u"Accumulate", InvokeKind::Method, { int32_t { 1 }, int32_t { 2 }, int32_t { 3 } }, err::WrongArgumentCount },
        { u"Describe", InvokeKind::Method, { u"a", int32_t { 1 }, int32_t { 2 }, int32_t { 3 } },
            err::WrongArgumentCount },
        { u"Count", InvokeKind::Method, { int32_t { 1 } }, err::WrongArgumentCount },
        { u"Accumulate", InvokeKind::Method, { Variant::missing(), int32_t { 2 } }, err::ArgumentNotOptional },
        { u"Accumulate", InvokeKind::Method, { int32_t { 1 }, Variant::missing() }, err::ArgumentNotOptional },
        { u"Describe", InvokeKind::Method, { Variant::missing() }, err::ArgumentNotOptional },
        { u"Revision", InvokeKind::PropertyPut, { int32_t { 1 } }, err::WrongArgumentCount },
        { u"Count", InvokeKind::PropertyPut, { int32_t { 1 } }, err::WrongArgumentCount },
        { u"Accumulate", InvokeKind::Method, { u"abc", int32_t { 1 } }, err::TypeMismatch },
        { u"Accumulate", InvokeKind::Method, { int32_t { 1 }, u"" }, err::TypeMismatch },
        { u"Accumulate", InvokeKind::Method, { 1e10, int32_t { 1 } }, err::Overflow },
        { u"Accumulate", InvokeKind::Method, { Variant::null(), int32_t { 1 } }, err::InvalidUseOfNull },
        { u"Describe", InvokeKind::Method, { u"a", int32_t { 40000 } }, err::Overflow },
        { u"Describe", InvokeKind::Method, { u"a", u"two" }, err::TypeMismatch },
    };
    Sample sample;
    for (auto c : cases) {
        const std::vector<Variant> before = c.args;
        EXPECT_EQ(errorOf([&] { sample.invoke(c.member, c.kind, c.args); }), c.error)
            << testing::PrintToString(c.member) << " with " << before.size() << " arguments";
        // The snapshot catches any partial conversion or write-back left in the caller's vector
        // after the error.
        EXPECT_EQ(c.args, before) << testing::PrintToString(c.member) << ": a failed call changed its arguments";
    }
}

TEST(Dispatch, ErrorsCarryThePlatformsText)
{
    Sample sample;
    try {
        sample.call(u"Nonexistent");
        FAIL() << "no error raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), err::UnknownMember);
        // The description comes from errorText, so it must match the standard table.
        EXPECT_EQ(error.description(), u"Object doesn't support this property or method");
    }
}

TEST(Dispatch, ParamTypesMapToVarTypes)
{
    struct Case {
        ParamType param;
        VarType var;
    };
    // Any maps to Empty; every other ParamType maps to the VarType of the same name.
    const Case cases[] = {
        { ParamType::Any, VarType::Empty },
        { ParamType::Boolean, VarType::Boolean },
        { ParamType::Byte, VarType::Byte },
        { ParamType::Integer, VarType::Integer },
        { ParamType::Long, VarType::Long },
        { ParamType::Single, VarType::Single },
        { ParamType::Double, VarType::Double },
        { ParamType::Currency, VarType::Currency },
        { ParamType::Date, VarType::Date },
        { ParamType::String, VarType::String },
        { ParamType::Object, VarType::Object },
        { ParamType::Array, VarType::Array },
    };
    for (const auto& c : cases)
        EXPECT_EQ(varTypeOf(c.param), c.var) << typeName(c.var);
}

}  // namespace
}  // namespace vm::automation
