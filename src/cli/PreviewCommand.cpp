#include "cli/PreviewCommand.h"

#include <cstdlib>
#include <ostream>

#include "automation/Text.h"
#include "cli/WindowCommand.h"
#include "escp/CharacterTables.h"
#include "forms/Application.h"
#include "frontend/qt/DesktopSession.h"
#include "platform/fs/CodePage.h"
#include "platform/ui/Ui.h"
#include "server/ObjectFactory.h"
#include "viewer/FrmReport.h"

namespace vm::cli {

using namespace automation;

namespace {

// The open dialog of a person who started the viewer without a file (from the desktop's
// menu): print files first, any file on request.
constexpr std::u16string_view ChooseFilter = u"Print Files (*.prn)|*.prn|All Files (*)|*";
constexpr std::u16string_view ChooseTitle = u"Open a Print File";

viewer::FrmReport* newestReportWindow()
{
    const auto& forms = forms::Application::current().forms();
    for (auto entry = forms.rbegin(); entry != forms.rend(); ++entry) {
        if (auto* report = dynamic_cast<viewer::FrmReport*>(entry->form.get()))
            return report;
    }
    return nullptr;
}

}  // namespace

bool usePreviewCodePage(const PreviewOptions& options, std::ostream& err)
{
    if (options.codePage.empty())
        return true;
    const std::string name = escp::CharacterTables::iconvName(options.codePage);
    try {
        platform::fs::CodePage check(name);
    } catch (const std::exception& error) {
        err << "Error: --codepage " << options.codePage.substr(0, 64) << " cannot be used (" << error.what()
            << "); name a single-byte code page such as PC437, PC850, PC866 or WINDOWS-1252\n";
        return false;
    }
    ::setenv("VM003_CODEPAGE", name.c_str(), 1);
    return true;
}

int runPreview(int argc, char** argv, const PreviewOptions& options, std::ostream& out, std::ostream& err)
{
    const bool choose = options.files.empty();
    if (choose && (options.forceOffscreen || !frontend::qt::displayAvailable())) {
        err << "Error: no print file given, and no display to choose one on\n";
        return 2;
    }
    WindowCommandOptions window { choose ? std::vector<std::string> { "" } : options.files, options.png, "-page1.png",
        "page 1 of", options.forceOffscreen };
    return runWindowCommand(
        argc, argv, window,
        [&](const std::string& given, bool) {
            std::u16string path = fromUtf8(given);
            if (choose) {
                platform::ui::FileDialogRequest request;
                request.filter = ChooseFilter;
                request.title = ChooseTitle;
                const auto chosen = platform::ui::ui().openFile(request);
                if (!chosen || chosen->empty())
                    return;
                path = *chosen;
            }
            auto object = server::createObject(fromUtf8(options.progId));
            const auto& f = options.features;
            std::vector<Variant> args { path, f.Cont, f.Edit, f.Search, f.Import, f.Export, f.Color, f.Print };
            object->invoke(u"PreviewReport", InvokeKind::Method, args);
            // The window a person opens shows the view chosen last; a host's opens on the
            // page view, as hosts expect.
            if (auto* report = newestReportWindow())
                report->useRememberedView();
        },
        out, err);
}

}  // namespace vm::cli
