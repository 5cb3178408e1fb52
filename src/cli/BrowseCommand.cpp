#include "cli/BrowseCommand.h"

#include <filesystem>
#include <ostream>
#include <vector>

#include "automation/Text.h"
#include "cli/WindowCommand.h"
#include "server/ObjectFactory.h"
#include "settings/Edition.h"

namespace vm::cli {

using namespace automation;

int runBrowse(int argc, char** argv, const BrowseOptions& options, std::ostream& out, std::ostream& err)
{
    const WindowCommandOptions window { { options.file }, options.png, "-browser.png", "the preview of",
        options.forceOffscreen };
    return runWindowCommand(
        argc, argv, window,
        [&](const std::string& file, bool offscreen) {
            auto object = server::createObject(fromUtf8(options.progId));
            // The browser resolves the page's links and pictures from its full path.
            std::vector<Variant> args { fromUtf8(std::filesystem::absolute(file).string()) };
            if (!equalsIgnoreCase(fromUtf8(options.progId), settings::progId(settings::Edition::First))) {
                // Offscreen nobody could answer the page-setup dialog that landscape opens.
                args.emplace_back(offscreen ? std::u16string() : fromUtf8(options.orientation));
                args.emplace_back(uint8_t { options.noPrint ? uint8_t { 0 } : uint8_t { 1 } });
            }
            object->invoke(u"PreviewReportWindows", InvokeKind::Method, args);
        },
        out, err);
}

}  // namespace vm::cli
