#include "cli/PreviewCommand.h"

#include <ostream>

#include "automation/Text.h"
#include "cli/WindowCommand.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

using namespace automation;

int runPreview(int argc, char** argv, const PreviewOptions& options, std::ostream& out, std::ostream& err)
{
    const WindowCommandOptions window { options.file, options.png, "-page1.png", "page 1 of", options.forceOffscreen };
    return runWindowCommand(
        argc, argv, window,
        [&](bool) {
            auto object = server::createObject(fromUtf8(options.progId));
            const auto& f = options.features;
            std::vector<Variant> args { fromUtf8(options.file), f.Cont, f.Edit, f.Search, f.Import, f.Export, f.Color,
                f.Print };
            object->invoke(u"PreviewReport", InvokeKind::Method, args);
        },
        out, err);
}

}  // namespace vm::cli
