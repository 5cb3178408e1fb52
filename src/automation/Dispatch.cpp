/*
 * Runs one late-bound call for a member table. invokeMember first checks the argument count and
 * builds the values the body sees: each given argument is coerced to its declared type, and each
 * omitted optional gets its default. It then runs the body through CallArgs, writes by-reference
 * arguments back into the caller's vector in their declared type, and finally coerces the result.
 */
#include "automation/Dispatch.h"

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::automation {

// Each read converts afresh with the platform conversions. at() throws std::out_of_range for an
// index the call does not have.
std::u16string CallArgs::string(size_t index) const
{
    return CStr(m_values.at(index));
}

double CallArgs::number(size_t index) const
{
    return CDbl(m_values.at(index));
}

int32_t CallArgs::whole(size_t index) const
{
    return CLng(m_values.at(index));
}

// Any maps to Empty, which coerce returns untouched. The callers here treat Any on their own
// anyway.
VarType varTypeOf(ParamType type)
{
    switch (type) {
    case ParamType::Any: return VarType::Empty;
    case ParamType::Boolean: return VarType::Boolean;
    case ParamType::Byte: return VarType::Byte;
    case ParamType::Integer: return VarType::Integer;
    case ParamType::Long: return VarType::Long;
    case ParamType::Single: return VarType::Single;
    case ParamType::Double: return VarType::Double;
    case ParamType::Currency: return VarType::Currency;
    case ParamType::Date: return VarType::Date;
    case ParamType::String: return VarType::String;
    case ParamType::Object: return VarType::Object;
    case ParamType::Array: return VarType::Array;
    }
    return VarType::Empty;
}

bool memberNameEquals(std::u16string_view a, std::u16string_view b)
{
    return equalsIgnoreCase(a, b);
}

namespace {

Variant omittedValue(const Param& param)
{
    if (!param.defaultValue.isEmpty())
        return coerce(param.defaultValue, varTypeOf(param.type));
    // Without a given default, String gets "" and each number, Boolean, Currency or Date type gets
    // 0 converted to it, so a Boolean is False and a Date is day 0.
    switch (param.type) {
    case ParamType::Any: return Variant::missing();
    case ParamType::String: return std::u16string();
    case ParamType::Object:
    case ParamType::Array: return Variant::missing();
    default: return coerce(int32_t { 0 }, varTypeOf(param.type));
    }
}

}  // namespace

Variant invokeMember(const std::vector<Param>& params, std::optional<ParamType> result, std::vector<Variant>& args,
    const std::function<Variant(CallArgs&)>& body)
{
    // Only the count of required parameters is a lower bound, so trailing optionals may be left
    // off; the order of optional and required parameters is not checked here.
    size_t required = 0;
    for (const auto& param : params) {
        if (!param.optional)
            ++required;
    }
    if (args.size() > params.size() || args.size() < required)
        throw AutomationError(err::WrongArgumentCount);

    std::vector<Variant> values;
    values.reserve(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& param = params[i];
        // A Missing marker in the middle of the list counts as left out, so a required parameter
        // given as Missing raises 449.
        const bool given = i < args.size() && !args[i].isMissing();
        if (!given) {
            if (!param.optional)
                throw AutomationError(err::ArgumentNotOptional);
            values.push_back(omittedValue(param));
        } else if (param.type == ParamType::Any) {
            values.push_back(args[i]);
        } else {
            values.push_back(coerce(args[i], varTypeOf(param.type)));
        }
    }

    CallArgs callArgs(std::move(values));
    Variant value = body(callArgs);

    // The caller's variable receives the parameter's declared type, whatever the body assigned.
    for (size_t i = 0; i < args.size(); ++i) {
        // Only arguments the caller passed are written back, and a Missing one has no variable to
        // receive a value. The coerce is needed because the body may set any type through
        // CallArgs::set.
        if (params[i].passBy != PassBy::Reference || args[i].isMissing())
            continue;
        args[i] = params[i].type == ParamType::Any ? callArgs[i] : coerce(callArgs[i], varTypeOf(params[i].type));
    }
    if (!result)
        return Variant();
    if (*result == ParamType::Any)
        return value;
    return coerce(value, varTypeOf(*result));
}

}  // namespace vm::automation
