#include "cli/CallCommand.h"

#include "frontend/qt/DesktopSession.h"

#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/ErrorLine.h"
#include "automation/JsonInput.h"
#include "automation/Text.h"
#include "host/JsonValues.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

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
