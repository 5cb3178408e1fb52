#include "cli/MemberList.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "server/Class1Members.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

using namespace automation;

namespace {

using Class1Member = Member<server::Class1>;

std::string typeName(ParamType type)
{
    switch (type) {
    case ParamType::Any: return "Variant";
    case ParamType::Boolean: return "Boolean";
    case ParamType::Byte: return "Byte";
    case ParamType::Integer: return "Integer";
    case ParamType::Long: return "Long";
    case ParamType::Single: return "Single";
    case ParamType::Double: return "Double";
    case ParamType::Currency: return "Currency";
    case ParamType::Date: return "Date";
    case ParamType::String: return "String";
    case ParamType::Object: return "Object";
    case ParamType::Array: return "Variant()";
    }
    return "Variant";
}

// A default as the declaration writes it: "text" quoted, True/False, numbers as they read.
std::string literal(const Variant& value)
{
    if (value.isString())
        return "\"" + toUtf8(value.string()) + "\"";
    if (value.type() == VarType::Boolean)
        return value.boolean() ? "True" : "False";
    return toUtf8(CStr(value));
}

std::string kindName(const Class1Member& member)
{
    switch (member.kind) {
    case MemberKind::Method: return member.result ? "Function" : "Sub";
    case MemberKind::PropertyGet: return "Property Get";
    case MemberKind::PropertyPut:
        return !member.params.empty() && member.params.back().type == ParamType::Object ? "Property Set"
                                                                                        : "Property Let";
    }
    return "Sub";
}

std::string parameter(const Param& param)
{
    std::string text = param.optional ? "Optional " : "";
    text += param.passBy == PassBy::Value ? "ByVal " : "ByRef ";
    text += toUtf8(param.name);
    if (param.type == ParamType::Array)
        text += "() As Variant";
    else
        text += " As " + typeName(param.type);
    if (param.optional && !param.defaultValue.isEmpty())
        text += " = " + literal(param.defaultValue);
    return text;
}

std::string signature(const Class1Member& member)
{
    std::string text = kindName(member) + " " + toUtf8(member.name) + "(";
    for (size_t i = 0; i < member.params.size(); ++i)
        text += (i ? ", " : "") + parameter(member.params[i]);
    text += ")";
    if (member.result)
        text += " As " + typeName(*member.result);
    return text;
}

nlohmann::ordered_json memberJson(const Class1Member& member)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& param : member.params) {
        nlohmann::ordered_json item { { "name", toUtf8(param.name) }, { "type", typeName(param.type) },
            { "by", param.passBy == PassBy::Value ? "value" : "reference" }, { "optional", param.optional } };
        if (param.optional && !param.defaultValue.isEmpty())
            item["default"] = literal(param.defaultValue);
        params.push_back(std::move(item));
    }
    const char* kind = member.kind == MemberKind::Method ? "method"
        : member.kind == MemberKind::PropertyGet         ? "get"
                                                         : "put";
    nlohmann::ordered_json item { { "name", toUtf8(member.name) }, { "kind", kind }, { "signature", signature(member) },
        { "params", std::move(params) } };
    item["result"] = member.result ? nlohmann::ordered_json(typeName(*member.result)) : nlohmann::ordered_json();
    return item;
}

}  // namespace

int runMemberList(const std::string& progId, MemberListFormat format, std::ostream& out, std::ostream& err)
{
    const auto edition = server::editionForProgId(fromUtf8(progId));
    if (!edition) {
        err << automation::errorLine(AutomationError(automation::err::CannotCreateObject)) << '\n';
        return 1;
    }
    const auto& members = server::class1Members(*edition).members();
    switch (format) {
    case MemberListFormat::Text:
        for (const auto& member : members)
            out << signature(member) << '\n';
        break;
    case MemberListFormat::Markdown:
        out << "| Member | Declaration |\n|---|---|\n";
        for (const auto& member : members)
            out << "| `" << toUtf8(member.name) << "` | `" << signature(member) << "` |\n";
        break;
    case MemberListFormat::Json: {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& member : members)
            list.push_back(memberJson(member));
        const nlohmann::ordered_json document { { "progid", toUtf8(settings::progId(*edition)) },
            { "project", toUtf8(settings::projectName(*edition)) }, { "members", std::move(list) } };
        out << document.dump(2) << '\n';
        break;
    }
    }
    return 0;
}

}  // namespace vm::cli
