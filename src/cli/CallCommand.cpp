#include "cli/CallCommand.h"

#include "frontend/qt/DesktopSession.h"
#include <CLI/CLI.hpp>

#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/ErrorLine.h"
#include "automation/JsonInput.h"
#include "automation/Text.h"
#include "cli/MemberList.h"
#include "host/JsonValues.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

CLI::App* addCallCommand(CLI::App& app, CallOptions& options)
{
    auto* call = app.add_subcommand("call",
        "Call one member of the class and print its result as text; on failure print \"Error N: description\" "
        "to standard error and exit 1");
    call->add_option("--progid", options.progId, "Edition to create: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    call->add_flag("--list", options.list, "Print the members of the class instead, one a line with its signature");
    call->add_option("--format", options.listFormat, "Format of --list: text, markdown or json")
        ->check(CLI::IsMember({ "text", "markdown", "json" }))
        ->capture_default_str();
    call->add_option("member", options.member,
        "Member name, e.g. NumToText, then its arguments in JSON shorthand: 12 is a Long, 1.5 a Double, \"text\" a "
        "String, [1,2] an Array; anything that is not JSON is taken as a String. Options go before the member");
    call->callback([&options] {
        if (!options.list && options.member.empty())
            throw CLI::RequiredError("member");
    });
    // Everything after the member is an argument, taken as it stands (CLI11 would split "[1,2]").
    call->prefix_command();
    options.command = call;
    return call;
}

int runCallCommand(const CallOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.list) {
        const auto format = options.listFormat == "json" ? MemberListFormat::Json
            : options.listFormat == "markdown"           ? MemberListFormat::Markdown
                                                         : MemberListFormat::Text;
        return runMemberList(options.progId, format, out, err);
    }
    return runCall(options.progId, options.member, options.command->remaining(), out, err);
}

using namespace automation;

namespace {

Variant argument(const std::string& text)
{
    nlohmann::json parsed;
    try {
        parsed = parseJsonInputOrDiscard(text);
    } catch (const JsonTooDeep& deep) {
        throw AutomationError(err::InvalidProcedureCall, fromUtf8(std::string("The argument's ") + deep.what()));
    }
    if (parsed.is_discarded())
        return fromUtf8(text);
    return host::fromJson(parsed, [](int64_t) -> std::shared_ptr<Object> {
        throw AutomationError(err::InvalidProcedureCall, u"Objects cannot be passed from the command line");
    });
}

// Arrays print one element a line; objects print their default value.
void printValue(const Variant& value, std::ostream& out)
{
    if (value.isArray()) {
        for (const auto& item : value.array().items)
            printValue(item, out);
        return;
    }
    if (value.isNull()) {
        out << "Null\n";
        return;
    }
    out << toUtf8(CStr(value)) << '\n';
}

}  // namespace

int runCall(const std::string& progId, const std::string& member, const std::vector<std::string>& args,
    std::ostream& out, std::ostream& err)
{
    // Members that paint pages (printing through the driver, SaveAsPdf) do it offscreen.
    frontend::qt::installOffscreenPrinting();
    try {
        auto object = server::createObject(fromUtf8(progId));
        std::vector<Variant> values;
        for (const auto& arg : args)
            values.push_back(argument(arg));
        printValue(object->invoke(fromUtf8(member), InvokeKind::Method, values), out);
        return 0;
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    }
}

}  // namespace vm::cli
