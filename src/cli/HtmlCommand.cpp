#include "cli/HtmlCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "cli/OutputOption.h"
#include "platform/ui/HeadlessUi.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

CLI::App* addHtmlCommand(CLI::App& app, HtmlOptions& options)
{
    auto* html = app.add_subcommand("html",
        "Convert a print file to an HTML page in the viewer's stored colours (the class's expHTml); on failure "
        "print \"Error N: description\" to standard error and exit 1");
    html->add_option("file", options.file, "The print file")->required();
    addOutput(html, "output", options.output, "The HTML page to write (replaced when it exists)");
    html->add_option("--progid", options.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    return html;
}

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
