#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Object.h"
#include "automation/Variant.h"

// Name-based dispatch: a table of members per class (and edition), each with its
// parameters, through which late-bound calls are checked, coerced and written back.
namespace vm::automation {

enum class PassBy { Value, Reference };

/// The declared type of a parameter or result. `Any` is the platform's Variant.
enum class ParamType { Any, Boolean, Byte, Integer, Long, Single, Double, Currency, Date, String, Object, Array };

struct Param {
    std::u16string name;
    ParamType type = ParamType::Any;
    PassBy passBy = PassBy::Reference;
    bool optional = false;
    /// The value an omitted optional argument takes; Empty means the type's zero
    /// (0, "" or, for `Any`, the Missing marker).
    Variant defaultValue;
};

/// The arguments of one call as the member's body sees them: coerced to the declared
/// types, omitted optionals filled in. Assigning to a by-reference argument writes it
/// back to the caller.
class CallArgs {
public:
    explicit CallArgs(std::vector<Variant> values)
        : m_values(std::move(values))
    { }

    const Variant& operator[](size_t index) const { return m_values.at(index); }
    size_t size() const { return m_values.size(); }
    void set(size_t index, Variant value) { m_values.at(index) = std::move(value); }

    std::u16string string(size_t index) const;
    double number(size_t index) const;
    int32_t whole(size_t index) const;
    const std::vector<Variant>& values() const { return m_values; }

private:
    std::vector<Variant> m_values;
};

enum class MemberKind { Method, PropertyGet, PropertyPut };

template <typename Self> struct Member {
    std::u16string name;
    MemberKind kind = MemberKind::Method;
    std::vector<Param> params;
    /// Declared result type; nullopt for a procedure (the result is Empty).
    std::optional<ParamType> result;
    std::function<Variant(Self&, CallArgs&)> body;
};

VarType varTypeOf(ParamType type);

/// Checks the count, coerces each argument to its declared type (ByVal arguments are
/// copied, ByRef ones are written back in their declared type after the call), calls
/// the body and coerces the result. Raises 450 for a wrong number of arguments, 449 for
/// a left-out argument that is not optional, 13 or 6 when an argument cannot take its
/// type.
Variant invokeMember(const std::vector<Param>& params, std::optional<ParamType> result, std::vector<Variant>& args,
    const std::function<Variant(CallArgs&)>& body);

/// A member table for objects of type Self. Names are matched without regard to case.
template <typename Self> class MemberTable {
public:
    void add(Member<Self> member) { m_members.push_back(std::move(member)); }

    bool has(std::u16string_view name) const
    {
        return find(name, MemberKind::Method) || find(name, MemberKind::PropertyGet);
    }
    const std::vector<Member<Self>>& members() const { return m_members; }

    /// Dispatches a late-bound call. A method answers a property read (hosts read a
    /// method without arguments as a value); an unknown name, or a kind the member does
    /// not offer, raises 438.
    Variant invoke(Self& self, std::u16string_view name, InvokeKind kind, std::vector<Variant>& args) const
    {
        const Member<Self>* member = nullptr;
        switch (kind) {
        case InvokeKind::Method:
        case InvokeKind::PropertyGet:
            member = find(name, MemberKind::Method);
            if (!member)
                member = find(name, MemberKind::PropertyGet);
            break;
        case InvokeKind::PropertyPut:
        case InvokeKind::PropertyPutRef:
            member = find(name, MemberKind::PropertyPut);
            if (!member && has(name))
                throw AutomationError(err::WrongArgumentCount);
            break;
        }
        if (!member)
            throw AutomationError(err::UnknownMember);
        return invokeMember(
            member->params, member->result, args, [&](CallArgs& callArgs) { return member->body(self, callArgs); });
    }

private:
    const Member<Self>* find(std::u16string_view name, MemberKind kind) const;

    std::vector<Member<Self>> m_members;
};

bool memberNameEquals(std::u16string_view a, std::u16string_view b);

template <typename Self> const Member<Self>* MemberTable<Self>::find(std::u16string_view name, MemberKind kind) const
{
    for (const auto& member : m_members) {
        if (member.kind == kind && memberNameEquals(member.name, name))
            return &member;
    }
    return nullptr;
}

// Shorthands for building tables.
inline Param byVal(std::u16string name, ParamType type)
{
    return Param { std::move(name), type, PassBy::Value };
}
inline Param byRef(std::u16string name, ParamType type)
{
    return Param { std::move(name), type, PassBy::Reference };
}
inline Param optional(Param param, Variant defaultValue = {})
{
    param.optional = true;
    param.defaultValue = std::move(defaultValue);
    return param;
}

}  // namespace vm::automation
