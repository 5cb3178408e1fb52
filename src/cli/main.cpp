#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ArchiveCommand.h"
#include "cli/BrowseCommand.h"
#include "cli/CallCommand.h"
#include "cli/HostCommand.h"
#include "cli/HtmlCommand.h"
#include "cli/MemberList.h"
#include "cli/PaperCommand.h"
#include "cli/PngCommand.h"
#include "cli/PreviewCommand.h"
#include "cli/PrintCommand.h"
#include "cli/ReportCommand.h"
#include "cli/ServerCommand.h"
#include "cli/WatchCommand.h"
#include "platform/fs/CodePage.h"

namespace {

// The file a command writes: -o/--output, as every command that writes a file takes it,
// or the positional argument these commands took first, which scripts still give.
void addOutput(CLI::App* command, const std::string& positionalName, std::string& output, const std::string& what)
{
    auto* positional = command->add_option(positionalName, output, what);
    auto* named = command->add_option("-o,--output", output, what);
    positional->excludes(named);
    command->final_callback([&output, positionalName] {
        if (output.empty())
            throw CLI::RequiredError(positionalName + " or --output");
    });
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app { "vm003: report preview and printing component for character-mode print files" };
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("vm003 ") + VM003_VERSION);

    auto* host = app.add_subcommand("host",
        "Serve the host protocol: one JSON request a line on standard input, one JSON response a line on "
        "standard output, until the end of the input");
    bool headless = false;
    host->add_flag("--headless", headless,
        "Keep windows as models (dialogs answered from a queue, virtual clock); also the case without a display");

    auto* call = app.add_subcommand("call",
        "Call one member of the class and print its result as text; on failure print \"Error N: description\" "
        "to standard error and exit 1");
    std::string progId = "VM003.Class1";
    std::string member;
    call->add_option("--progid", progId, "Edition to create: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    bool listMembers = false;
    std::string listFormat = "text";
    call->add_flag("--list", listMembers, "Print the members of the class instead, one a line with its signature");
    call->add_option("--format", listFormat, "Format of --list: text, markdown or json")
        ->check(CLI::IsMember({ "text", "markdown", "json" }))
        ->capture_default_str();
    call->add_option("member", member,
        "Member name, e.g. NumToText, then its arguments in JSON shorthand: 12 is a Long, 1.5 a Double, \"text\" a "
        "String, [1,2] an Array; anything that is not JSON is taken as a String. Options go before the member");
    call->callback([&] {
        if (!listMembers && member.empty())
            throw CLI::RequiredError("member");
    });
    // Everything after the member is an argument, taken as it stands (CLI11 would split "[1,2]").
    call->prefix_command();

    auto* preview = app.add_subcommand("preview",
        "Open a report window on each print file; returns when the last window closes. Without a file, ask for "
        "one. Without a display, render each file's page 1 to a PNG instead");
    vm::cli::PreviewOptions options;
    preview->add_option("files", options.files, "The print files: paths or file:// URIs");
    preview->add_option("--progid", options.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    preview->add_option(
        "--png", options.png, "Where page 1 goes when there is no display (default: FILE-page1.png; one file only)");
    preview->add_flag("--offscreen", options.forceOffscreen, "Render to the PNG even when a display is there");
    preview->add_option("--codepage", options.codePage,
        "The code page of the files, on the screen and on paper: PC437, PC850, PC852, PC858, PC860, PC863, PC865, "
        "PC866, WINDOWS-1252 (default: $VM003_CODEPAGE, else WINDOWS-1252)");
    bool noCont = false, noEdit = false, noSearch = false, noImport = false, noExport = false, noColor = false,
         noPrint = false;
    preview->add_flag("--no-cont", noCont, "Hide the continuous view switch");
    preview->add_flag("--no-edit", noEdit, "Hide the Edit switch");
    preview->add_flag("--no-search", noSearch, "Hide the search box");
    preview->add_flag("--no-import", noImport, "Hide the Import and Recent buttons; dropped files are refused");
    preview->add_flag("--no-export", noExport, "Hide the Export button");
    preview->add_flag("--no-color", noColor, "Keep the colour panel out of reach");
    preview->add_flag("--no-print", noPrint, "Hide the Print button");

    auto* browse = app.add_subcommand("browse",
        "Open the HTML preview window on an HTML file; returns when the window closes. Without a display, "
        "render the window to a PNG instead");
    vm::cli::BrowseOptions browseOptions;
    browse->add_option("file", browseOptions.file, "The HTML file: a path or a file:// URI")->required();
    browse->add_option("--progid", browseOptions.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    browse->add_option("--orientation", browseOptions.orientation, "L for landscape pages (page setup on activation)");
    browse->add_flag("--no-print", browseOptions.noPrint,
        "Forbid printing (appends the no-context-menu text to the file, as the host's print switch 0 does)");
    browse->add_option(
        "--png", browseOptions.png, "Where the window goes when there is no display (default: FILE-browser.png)");
    browse->add_flag("--offscreen", browseOptions.forceOffscreen, "Render to the PNG even when a display is there");

    auto* print = app.add_subcommand(
        "print", "Print a file directly as raw ESC/P through the spooler (CUPS, or the spool folder VM003_SPOOL_DIR)");
    vm::cli::PrintOptions printOptions;
    print->add_option("file", printOptions.file, "The print file")->required();
    print->add_option("--printer", printOptions.printer, "Printer name (default: the default printer)");
    print->add_option("--progid", printOptions.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();
    print->add_flag("--tear", printOptions.tear, "Tear-off feeding, with the amounts stored in the settings");
    print->add_flag("--cpi12", printOptions.cpi12, "12 characters per inch (semi-condensed)");
    print->add_flag("--cpi17", printOptions.cpi17, "17 characters per inch (condensed)");
    print
        ->add_option("--page-length", printOptions.pageLength,
            "Page length in inches, 1 to 22; 0 sets none (ESC C NUL 0, which printers ignore)")
        ->capture_default_str();
    print->add_flag("--render", printOptions.render,
        "Print the page as the dot-matrix printer would, rendered by the printer engine, as a PDF job any printer "
        "takes (the options below go with it)");
    print->add_option("--copies", printOptions.copies, "Copies of a rendered job, 1 to 999")->capture_default_str();
    print->add_option("--pages", printOptions.paper.pages, "The forms of a rendered job, such as 1-3,5,8-");
    print->add_option("--pins", printOptions.paper.pins, "24 or 9 (rendered)")->capture_default_str();
    print->add_option("--codepage", printOptions.paper.codePage, "The printer's character table (rendered)")
        ->capture_default_str();
    print->add_option("--paper", printOptions.paper.paper, "a4, letter, legal, form or WxHin/WxHmm (rendered)");
    print->add_flag("--landscape", printOptions.paper.landscape, "Turn the paper across (rendered)");
    print
        ->add_option(
            "--fit", printOptions.paper.fit, "printable (inside the printer's printable area), auto or none (rendered)")
        ->capture_default_str();
    print->add_option("--form-length", printOptions.paper.formLength, "Form length in inches (rendered)")
        ->capture_default_str();
    print->add_option("--overlay", printOptions.paper.overlay, "A PDF or PNG drawn under every page (rendered)");

    auto* report = app.add_subcommand("report", "Make a report from a recordset and its column format");
    report->require_subcommand(1);
    vm::cli::ReportOptions reportOptions;
    auto* text = report->add_subcommand(
        "text", "Write a paginated fixed-width print file (Text_Rpt): titles, ruled headings, group and page totals");
    auto* htmlReport = report->add_subcommand(
        "html", "Write an HTML table report (HTML_Export): titles, headings on every page, group and page totals");
    auto* workbook = report->add_subcommand("xlsx",
        "Write a workbook (Excel_Export): titles, a bold heading row, typed values, sum formulas for the "
        "totalled columns, borders and the page setup; an OOXML workbook whatever the file's extension");
    for (auto* kind : { text, htmlReport, workbook }) {
        kind->add_option("--format", reportOptions.format, "Column format: an SQLite database or a CSV file")
            ->required();
        kind->add_option("--data", reportOptions.data, "Data: an SQLite database or a CSV file")->required();
        kind->add_option("--sql", reportOptions.sql, "Query that reads the data from an SQLite database");
        kind->add_option(
            "--format-sql", reportOptions.formatSql, "Query that reads the format from an SQLite database");
        kind->add_option("--title", reportOptions.titles, "A title line, up to five in order");
        kind->add_option("--serial", reportOptions.serial, "First serial number; 0: no serial column")
            ->capture_default_str();
        addOutput(kind, "out", reportOptions.output, "The file to write");
    }
    for (auto* kind : { text, htmlReport })
        kind->add_flag("--preview", reportOptions.preview, "Open the report in its window when it is written");
    text->add_option("--lines", reportOptions.lines, "Lines per page, 1 to 255")->capture_default_str();
    text->add_option("--pitch", reportOptions.pitch, "Pitch code: 80, 96 or 136 (condensed)");
    for (auto* kind : { htmlReport, workbook })
        kind->add_flag("--landscape", reportOptions.landscape, "Lay the pages out across (landscape)");
    workbook->add_option("--left-footer", reportOptions.leftFooter, "Footer text at the left of every page");
    workbook->add_option("--right-footer", reportOptions.rightFooter, "Footer text at the right of every page");

    auto* html = app.add_subcommand("html",
        "Convert a print file to an HTML page in the viewer's stored colours (the class's expHTml); on failure "
        "print \"Error N: description\" to standard error and exit 1");
    vm::cli::HtmlOptions htmlOptions;
    html->add_option("file", htmlOptions.file, "The print file")->required();
    addOutput(html, "output", htmlOptions.output, "The HTML page to write (replaced when it exists)");
    html->add_option("--progid", htmlOptions.progId, "Edition: VM003.Class1, vm.Class1 or VRepoD.Class1")
        ->capture_default_str();

    vm::cli::PaperCommandOptions paperOptions;
    auto* pdf = vm::cli::addPaperCommand(app, vm::cli::PaperOutput::Pdf, paperOptions);
    auto* png = vm::cli::addPaperCommand(app, vm::cli::PaperOutput::Png, paperOptions);

    // Run by the vm003 command itself; here for --help and for a caller of vm003-qt.
    vm::cli::ServerCommandOptions serverOptions;
    auto* server = vm::cli::addServerCommand(app, serverOptions);
    vm::cli::ArchiveCommandOptions archiveOptions;
    auto* archive = vm::cli::addArchiveCommand(app, archiveOptions);

    auto* watch = app.add_subcommand("watch",
        "Watch a capture folder: each file written into FOLDER (and each there at the start), once its writer "
        "closed it, becomes OUTDIR/NAME.pdf as vm003 pdf makes it, or one job on QUEUE, once only, even across a "
        "crash and restart; then it moves to FOLDER/done/, or to FOLDER/failed/ with NAME.reason saying why. Hidden "
        "and temporary files (.name, name~, *.tmp, *.part) are left alone. One line on standard error for each "
        "file. Runs until SIGINT or SIGTERM, which let the file at hand finish, and then exits 0; 1 when the "
        "folder cannot be watched or the printer is not there");
    vm::cli::WatchOptions watchOptions;
    watch->add_option("folder", watchOptions.folder, "The capture folder (it must exist)")->required();
    auto* toPdf
        = watch->add_option("--pdf", watchOptions.pdfFolder, "Write each file's PDF into OUTDIR (made when missing)");
    auto* toPrinter = watch->add_option("--print", watchOptions.printer, "Print each file on the queue QUEUE");
    toPdf->type_name("OUTDIR")->excludes(toPrinter);
    toPrinter->type_name("QUEUE");
    bool rendered = false;
    auto* render = watch->add_flag("--render", rendered,
        "With --print: the printed page as one PDF job, as vm003 print --render sends it (the default)");
    auto* raw = watch->add_flag(
        "--raw", watchOptions.raw, "With --print: the printer data as it is, as vm003 print sends it");
    render->excludes(raw)->needs(toPrinter);
    raw->needs(toPrinter);
    vm::cli::addPaperOptions(watch, watchOptions.paper, vm::cli::Overlay::Taken);

    // Arguments that do not fit exit 2, as the README says; help and --version exit 0.
    if (argc > 1 && argv[1][0] != '-') {
        std::string names;
        bool known = false;
        for (const auto* command : app.get_subcommands({})) {
            names += (names.empty() ? "" : ", ") + command->get_name();
            known = known || command->get_name() == argv[1];
        }
        if (!known) {
            std::cerr << "Error: unknown command \"" << argv[1] << "\"; the commands are " << names << '\n';
            return 2;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    }
    // A code page that cannot be used would fail every file: say so before any work. The
    // host instead answers each call that needs it with the error.
    if (*preview && !vm::cli::usePreviewCodePage(options, std::cerr))
        return 2;
    if (!*host) {
        if (const auto problem = vm::platform::fs::systemCodePageProblem()) {
            std::cerr << "Error: " << *problem << '\n';
            return 2;
        }
    }

    if (*text || *htmlReport || *workbook) {
        reportOptions.kind = *htmlReport ? vm::cli::ReportKind::Html
            : *workbook                  ? vm::cli::ReportKind::Workbook
                                         : vm::cli::ReportKind::Text;
        return vm::cli::runReport(argc, argv, reportOptions, std::cout, std::cerr);
    }

    if (*print)
        return vm::cli::runPrint(printOptions, std::cout, std::cerr);
    if (*html)
        return vm::cli::runHtml(htmlOptions, std::cout, std::cerr);
    if (*watch)
        return vm::cli::runWatch(watchOptions, std::cerr);
    if (*server)
        return vm::cli::runServerCommand(serverOptions, std::cout, std::cerr);
    if (*archive)
        return vm::cli::runArchiveCommand(*archive, archiveOptions, std::cout, std::cerr);
    if (*pdf) {
        paperOptions.kind = vm::cli::PaperOutput::Pdf;
        return vm::cli::runPdf(paperOptions, std::cout, std::cerr);
    }
    if (*png) {
        paperOptions.kind = vm::cli::PaperOutput::Png;
        return vm::cli::runPng(argc, argv, paperOptions, std::cout, std::cerr);
    }

    if (*host)
        return vm::cli::runHost(headless, argc, argv);
    if (*browse)
        return vm::cli::runBrowse(argc, argv, browseOptions, std::cout, std::cerr);
    if (*preview) {
        options.features = { uint8_t(!noCont), uint8_t(!noEdit), uint8_t(!noSearch), uint8_t(!noImport),
            uint8_t(!noExport), uint8_t(!noColor), uint8_t(!noPrint) };
        return vm::cli::runPreview(argc, argv, options, std::cout, std::cerr);
    }
    if (listMembers) {
        const auto format = listFormat == "json" ? vm::cli::MemberListFormat::Json
            : listFormat == "markdown"           ? vm::cli::MemberListFormat::Markdown
                                                 : vm::cli::MemberListFormat::Text;
        return vm::cli::runMemberList(progId, format, std::cout, std::cerr);
    }
    return vm::cli::runCall(progId, member, call->remaining(), std::cout, std::cerr);
}
