#include "cli/PreviewCommand.h"

#include <CLI/CLI.hpp>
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

CLI::App* addPreviewCommand(CLI::App& app, PreviewOptions& options)
{
    auto* preview = app.add_subcommand("preview",
        "Open a report window on each print file; returns when the last window closes. Without a file, ask for "
        "one. Without a display, render each file's page 1 to a PNG instead");
    preview->add_option("files", options.files, "The print files: paths or file:// URIs");
    preview->add_option("--progid", options.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    preview->add_option(
        "--png", options.png, "Where page 1 goes when there is no display (default: FILE-page1.png; one file only)");
    preview->add_flag("--offscreen", options.forceOffscreen, "Render to the PNG even when a display is there");
    preview->add_option("--codepage", options.codePage,
        "The code page of the files, on the screen and on paper: PC437, PC850, PC852, PC858, PC860, PC863, PC865, "
        "PC866, WINDOWS-1252 (default: $VM003_CODEPAGE, else WINDOWS-1252)");
    auto& shown = options.features;
    preview->add_flag_callback(
        "--no-cont", [&shown] { shown.Cont = 0; }, "Hide the continuous view switch");
    preview->add_flag_callback(
        "--no-edit", [&shown] { shown.Edit = 0; }, "Hide the Edit switch");
    preview->add_flag_callback(
        "--no-search", [&shown] { shown.Search = 0; }, "Hide the search box");
    preview->add_flag_callback(
        "--no-import", [&shown] { shown.Import = 0; }, "Hide the Import and Recent buttons; dropped files are refused");
    preview->add_flag_callback(
        "--no-export", [&shown] { shown.Export = 0; }, "Hide the Export button");
    preview->add_flag_callback(
        "--no-color", [&shown] { shown.Color = 0; }, "Keep the colour panel out of reach");
    preview->add_flag_callback(
        "--no-print", [&shown] { shown.Print = 0; }, "Hide the Print button");
    return preview;
}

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
