#include "cli/HtmlCommand.h"

#include <ostream>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "platform/ui/HeadlessUi.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

using namespace automation;

int runHtml(const HtmlOptions& options, std::ostream& out, std::ostream& err)
{
    auto& desktop = platform::ui::headlessUi();
    try {
        auto object = server::createObject(fromUtf8(options.progId));
        std::vector<Variant> args { Variant(fromUtf8(options.file)), Variant(fromUtf8(options.output)) };
        object->invoke(u"expHTml", InvokeKind::Method, args);
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    }
    // The closing " Export Complete " box is what this line says.
    desktop.takeShown();
    out << "Wrote " << options.output << '\n';
    return 0;
}

}  // namespace vm::cli
