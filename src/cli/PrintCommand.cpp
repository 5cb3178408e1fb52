#include "cli/PrintCommand.h"

#include <ostream>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cli/ErrorLine.h"
#include "platform/ui/HeadlessUi.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

using namespace automation;

int runPrint(const PrintOptions& options, std::ostream& out, std::ostream& err)
{
    // ESC C NUL n sets a page length of 1 to 22 inches; 0 sends no length of its own.
    if (options.pageLength < 0 || options.pageLength > 22) {
        err << "Error: --page-length must be a whole number of inches from 1 to 22, or 0 for none\n";
        return 2;
    }
    if (options.cpi12 && options.cpi17) {
        err << "Error: --cpi12 and --cpi17 choose different pitches; give one of them\n";
        return 2;
    }
    auto& desktop = platform::ui::headlessUi();
    desktop.takeShown();
    try {
        auto object = server::createObject(fromUtf8(options.progId));
        object->put(u"PrinterName", fromUtf8(options.printer));
        object->put(u"Pagelenth", static_cast<uint8_t>(options.pageLength));
        const uint8_t off = 0;
        std::vector<Variant> args { fromUtf8(options.file), off, off, off, off, off, off, off, uint8_t { 1 },
            uint8_t(options.cpi17), uint8_t(options.cpi12), uint8_t(options.tear) };
        object->invoke(u"PreviewReport", InvokeKind::Method, args);
    } catch (const AutomationError& error) {
        err << errorLine(error) << '\n';
        return 1;
    }
    // The print job tells its failures in message boxes; here they go to standard error.
    const auto shown = desktop.takeShown();
    for (const auto& item : shown)
        err << toUtf8(item.title) << ": " << toUtf8(item.prompt) << '\n';
    if (!shown.empty())
        return 1;
    out << "Sent " << options.file << " to " << (options.printer.empty() ? "the default printer" : options.printer)
        << '\n';
    return 0;
}

}  // namespace vm::cli
