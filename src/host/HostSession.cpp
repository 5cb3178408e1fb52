#include "host/HostSession.h"

#include "automation/AutomationError.h"
#include "automation/JsonInput.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "host/JsonValues.h"
#include "host/RequestLines.h"
#include "host/WindowRequests.h"
#include "server/ObjectFactory.h"

namespace vm::host {

using namespace automation;
using nlohmann::json;

namespace {

constexpr char16_t HostSource[] = u"vm003 host";

[[noreturn]] void badRequest(const std::string& why)
{
    throw AutomationError(err::InvalidProcedureCall, fromUtf8("Invalid request: " + why), HostSource);
}

const json& field(const json& request, const char* name)
{
    if (!request.contains(name))
        badRequest(std::string("missing \"") + name + "\"");
    return request[name];
}

std::u16string textField(const json& request, const char* name)
{
    const json& value = field(request, name);
    if (!value.is_string())
        badRequest(std::string("\"") + name + "\" must be text");
    return fromUtf8(value.get<std::string>());
}

json parseRequest(const std::string& line)
{
    try {
        return parseJsonInput(line);
    } catch (const JsonTooDeep& deep) {
        badRequest(deep.what());
    }
}

nlohmann::ordered_json failure(const AutomationError& error)
{
    return nlohmann::ordered_json { { "ok", false },
        { "error",
            { { "number", error.number() }, { "source", toUtf8(error.source()) },
                { "description", toUtf8(error.description()) } } } };
}

}  // namespace

std::string HostSession::tooLongResponse()
{
    return failure(AutomationError(err::InvalidProcedureCall,
                       fromUtf8("Invalid request: the line is longer than "
                           + std::to_string(RequestLines::MaxRequestBytes >> 20) + " MB, the most a request may be"),
                       HostSource))
        .dump();
}

std::string HostSession::handleLine(const std::string& line)
{
    Response response;
    try {
        const json request = parseRequest(line);
        if (!request.is_object())
            badRequest("a request is a JSON object");
        response = handle(request);
        forms::Application::current().collect();
    } catch (AutomationError& error) {
        // Errors of the request itself (an argument that cannot be made) come from the host.
        if (error.source().empty())
            error.setSource(HostSource);
        response = failure(error);
    } catch (const json::exception& error) {
        response = failure(AutomationError(
            err::InvalidProcedureCall, fromUtf8(std::string("Invalid request: ") + error.what()), HostSource));
    } catch (const std::exception& error) {
        response = failure(AutomationError(err::AutomationFailure, fromUtf8(error.what()), HostSource));
    }
    return response.dump(-1, ' ', false, json::error_handler_t::replace);
}

HostSession::Response HostSession::handle(const json& request)
{
    const json& op = field(request, "op");
    if (!op.is_string())
        badRequest("\"op\" must be text");
    const std::string name = op.get<std::string>();
    if (name == "create")
        return create(request);
    if (name == "call")
        return call(request);
    if (name == "get")
        return get(request);
    if (name == "put")
        return put(request);
    if (name == "release")
        return release(request);
    auto window = handleWindowRequest(
        name, request, [this](const std::shared_ptr<Object>& object) { return idOf(object); },
        [this](int64_t id) { return objectById(id); });
    if (window)
        return std::move(*window);
    badRequest("unknown op \"" + name + "\"");
}

HostSession::Response HostSession::create(const json& request)
{
    auto object = server::createObject(textField(request, "progid"));
    return Response { { "ok", true }, { "object", idOf(object) } };
}

HostSession::Response HostSession::call(const json& request)
{
    auto object = requestObject(request);
    std::vector<Variant> args;
    if (request.contains("args")) {
        if (!request["args"].is_array())
            badRequest("\"args\" must be a list");
        for (const auto& arg : request["args"])
            args.push_back(fromJson(arg, [this](int64_t id) { return objectById(id); }));
    }
    const Variant result = object->invoke(textField(request, "member"), InvokeKind::Method, args);
    Response after = Response::array();
    for (const auto& arg : args)
        after.push_back(typed(arg));
    return Response { { "ok", true }, { "result", typed(result) }, { "args", std::move(after) } };
}

HostSession::Response HostSession::get(const json& request)
{
    auto object = requestObject(request);
    std::vector<Variant> none;
    const Variant result = object->invoke(textField(request, "member"), InvokeKind::PropertyGet, none);
    return Response { { "ok", true }, { "result", typed(result) } };
}

HostSession::Response HostSession::put(const json& request)
{
    auto object = requestObject(request);
    const Variant value = fromJson(field(request, "value"), [this](int64_t id) { return objectById(id); });
    std::vector<Variant> args { value };
    const auto kind = value.isObject() ? InvokeKind::PropertyPutRef : InvokeKind::PropertyPut;
    object->invoke(textField(request, "member"), kind, args);
    return Response { { "ok", true } };
}

HostSession::Response HostSession::release(const json& request)
{
    const auto object = requestObject(request);
    m_ids.erase(object.get());
    m_objects.erase(field(request, "object").get<int64_t>());
    return Response { { "ok", true } };
}

int64_t HostSession::idOf(const std::shared_ptr<Object>& object)
{
    if (const auto known = m_ids.find(object.get()); known != m_ids.end())
        return known->second;
    const int64_t id = m_nextId++;
    m_objects.emplace(id, object);
    m_ids.emplace(object.get(), id);
    return id;
}

std::shared_ptr<Object> HostSession::objectById(int64_t id) const
{
    const auto found = m_objects.find(id);
    if (found == m_objects.end())
        badRequest("no object with id " + std::to_string(id));
    return found->second;
}

std::shared_ptr<Object> HostSession::requestObject(const json& request) const
{
    const json& id = field(request, "object");
    if (!id.is_number_integer())
        badRequest("\"object\" must be an object id");
    return objectById(id.get<int64_t>());
}

HostSession::Response HostSession::typed(const Variant& value)
{
    return toJson(value, [this](const std::shared_ptr<Object>& object) { return idOf(object); });
}

}  // namespace vm::host
