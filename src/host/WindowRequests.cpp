#include "host/WindowRequests.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/ui/HeadlessUi.h"
#include "viewer/RichTextControl.h"

namespace vm::host {

using namespace automation;
using nlohmann::json;
using nlohmann::ordered_json;
using platform::ui::ShownItem;

namespace {

[[noreturn]] void badRequest(const std::string& why)
{
    throw AutomationError(err::InvalidProcedureCall, fromUtf8("Invalid request: " + why), u"vm003 host");
}

const json& field(const json& request, const char* name)
{
    if (!request.contains(name))
        badRequest(std::string("missing \"") + name + "\"");
    return request[name];
}

std::string textOf(const json& request, const char* name)
{
    const json& value = field(request, name);
    if (!value.is_string())
        badRequest(std::string("\"") + name + "\" must be text");
    return value.get<std::string>();
}

forms::Form& windowOf(const json& request)
{
    const json& id = field(request, "window");
    if (!id.is_number_integer())
        badRequest("\"window\" must be a window id");
    forms::Form* form = forms::Application::current().formById(id.get<int64_t>());
    if (!form)
        badRequest("no window with id " + std::to_string(id.get<int64_t>()));
    return *form;
}

// The control a request names; a null or absent "control" names the form itself.
forms::Control& controlOf(forms::Form& form, const json& request)
{
    if (!request.contains("control") || request["control"].is_null())
        return form.self();
    std::optional<int> index;
    if (request.contains("index") && !request["index"].is_null()) {
        if (!request["index"].is_number_integer())
            badRequest("\"index\" must be a whole number or null");
        index = request["index"].get<int>();
    }
    return form.control(fromUtf8(textOf(request, "control")), index);
}

ordered_json ok()
{
    return ordered_json { { "ok", true } };
}

ordered_json windows()
{
    ordered_json list = ordered_json::array();
    for (const auto& entry : forms::Application::current().forms()) {
        list.push_back({ { "id", entry.id }, { "form", toUtf8(entry.form->formName()) },
            { "caption", toUtf8(entry.form->self().caption()) }, { "visible", entry.form->self().visible() } });
    }
    ordered_json response = ok();
    response["windows"] = std::move(list);
    return response;
}

ordered_json richText(const json& request)
{
    auto& form = windowOf(request);
    auto* host = dynamic_cast<viewer::RichTextHost*>(&form);
    const std::u16string name = fromUtf8(textOf(request, "control"));
    richtext::RichText* model = host ? host->richText(name) : nullptr;
    if (!model)
        badRequest("\"" + toUtf8(name) + "\" is not a rich-text control");
    ordered_json runs = ordered_json::array();
    for (const auto& run : model->runs()) {
        runs.push_back({ { "start", run.start }, { "length", run.length }, { "color", run.format.color },
            { "bold", run.format.bold }, { "underline", run.format.underline }, { "size", run.format.size } });
    }
    ordered_json response = ok();
    response["text"] = toUtf8(model->text());
    response["selStart"] = model->selStart();
    response["selLength"] = model->selLength();
    response["locked"] = model->locked();
    response["backColor"] = model->backColor();
    response["fontSize"] = model->fontSize();
    response["runs"] = std::move(runs);
    return response;
}

int16_t shortField(const json& request, const char* name, int16_t fallback)
{
    if (!request.contains(name) || request[name].is_null())
        return fallback;
    if (!request[name].is_number_integer())
        badRequest(std::string("\"") + name + "\" must be a whole number");
    return static_cast<int16_t>(request[name].get<int>());
}

ShownItem::Kind dialogKind(const std::string& kind)
{
    if (kind == "msgbox")
        return ShownItem::Kind::MessageBox;
    if (kind == "open")
        return ShownItem::Kind::Open;
    if (kind == "save")
        return ShownItem::Kind::Save;
    if (kind == "color")
        return ShownItem::Kind::Color;
    if (kind == "print")
        return ShownItem::Kind::Print;
    badRequest("unknown dialog kind \"" + kind + "\"");
}

ordered_json answer(const json& request)
{
    platform::ui::QueuedAnswer queued { dialogKind(textOf(request, "kind")) };
    queued.cancel = request.contains("cancel") && request["cancel"].is_boolean() && request["cancel"].get<bool>();
    if (!queued.cancel) {
        const json& value = field(request, "value");
        if (queued.kind == ShownItem::Kind::Print) {
            // The printer, and what else the dialog offers: copies, pages, both sides.
            if (!value.is_string())
                badRequest("a print dialog's answer is a printer's name");
            queued.path = fromUtf8(value.get<std::string>());
            queued.number = shortField(request, "copies", 1);
            const int from = shortField(request, "from", 0);
            if (from > 0)
                queued.print.pages = { { from, std::max<int>(from, shortField(request, "to", 0)) } };
            queued.print.twoSided
                = request.contains("twoSided") && request["twoSided"].is_boolean() && request["twoSided"].get<bool>();
        } else if (queued.kind == ShownItem::Kind::Open || queued.kind == ShownItem::Kind::Save) {
            if (!value.is_string())
                badRequest("a file dialog's answer is a path");
            queued.path = fromUtf8(value.get<std::string>());
        } else {
            if (!value.is_number_integer())
                badRequest("this answer is a whole number");
            queued.number = value.get<int>();
        }
    }
    platform::ui::headlessUi().queue(std::move(queued));
    return ok();
}

ordered_json shown()
{
    ordered_json list = ordered_json::array();
    for (const auto& item : platform::ui::headlessUi().takeShown()) {
        switch (item.kind) {
        case ShownItem::Kind::MessageBox:
            list.push_back({ { "kind", "msgbox" }, { "prompt", toUtf8(item.prompt) }, { "buttons", item.buttons },
                { "title", toUtf8(item.title) } });
            break;
        case ShownItem::Kind::Open:
        case ShownItem::Kind::Save:
            list.push_back({ { "kind", item.kind == ShownItem::Kind::Open ? "open" : "save" },
                { "filter", toUtf8(item.filter) }, { "title", toUtf8(item.title) } });
            break;
        case ShownItem::Kind::Color: list.push_back({ { "kind", "color" } }); break;
        case ShownItem::Kind::Run: list.push_back({ { "kind", "run" }, { "program", toUtf8(item.prompt) } }); break;
        case ShownItem::Kind::Print: list.push_back({ { "kind", "print" }, { "printer", toUtf8(item.prompt) } }); break;
        }
    }
    ordered_json response = ok();
    response["shown"] = std::move(list);
    return response;
}

}  // namespace

std::optional<ordered_json> handleWindowRequest(
    const std::string& op, const json& request, const ObjectToId& objectId, const IdToObject& objectById)
{
    if (op == "windows")
        return windows();
    if (op == "props") {
        auto& control = controlOf(windowOf(request), request);
        ordered_json props = ordered_json::object();
        for (const auto& [name, value] : control.properties())
            props[toUtf8(name)] = toJson(value, objectId);
        ordered_json response = ok();
        response["props"] = std::move(props);
        return response;
    }
    if (op == "set") {
        auto& control = controlOf(windowOf(request), request);
        control.set(fromUtf8(textOf(request, "prop")), fromJson(field(request, "value"), objectById));
        return ok();
    }
    if (op == "fire") {
        auto& control = controlOf(windowOf(request), request);
        std::vector<Variant> args;
        if (request.contains("args")) {
            if (!request["args"].is_array())
                badRequest("\"args\" must be a list");
            for (const auto& arg : request["args"])
                args.push_back(fromJson(arg, objectById));
        }
        control.raise(fromUtf8(textOf(request, "event")), args);
        ordered_json after = ordered_json::array();
        for (const auto& arg : args)
            after.push_back(toJson(arg, objectId));
        ordered_json response = ok();
        response["args"] = std::move(after);
        return response;
    }
    if (op == "click") {
        auto& form = windowOf(request);
        form.click(controlOf(form, request), shortField(request, "button", forms::mouse::Left),
            shortField(request, "shift", 0));
        return ok();
    }
    if (op == "type") {
        auto& form = windowOf(request);
        form.type(controlOf(form, request), fromUtf8(textOf(request, "text")));
        return ok();
    }
    if (op == "richtext")
        return richText(request);
    if (op == "tick") {
        const json& ms = field(request, "ms");
        if (!ms.is_number_integer() || ms.get<int64_t>() < 0)
            badRequest("\"ms\" must be a whole number of milliseconds");
        forms::Application::current().tick(ms.get<int64_t>());
        return ok();
    }
    if (op == "answer")
        return answer(request);
    if (op == "shown")
        return shown();
    if (op == "close") {
        windowOf(request).unload();
        return ok();
    }
    return std::nullopt;
}

}  // namespace vm::host
