#include "cli/PaperCommand.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <optional>
#include <ostream>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "escp/PageRanges.h"
#include "escp/PaperPdf.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Paths.h"
#include "platform/pdf/PdfOverlay.h"

namespace vm::cli {

namespace {

constexpr double LargeInput = 4 << 20;  // bytes: show progress from here on

// An option's value as a message shows it: a value of thousands of characters is cut.
std::string shortened(const std::string& value)
{
    constexpr size_t Shown = 40;
    return value.size() <= Shown ? value
                                 : value.substr(0, Shown) + "... (" + std::to_string(value.size()) + " characters)";
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int paperSettings(
    const PaperCommandOptions& options, escp::InterpreterOptions& printer, escp::PaperOptions& paper, std::ostream& err)
{
    printer.pins = options.pins == 9 ? escp::Pins::Nine : escp::Pins::TwentyFour;
    printer.codePage = escp::CharacterTables::iconvName(options.codePage);
    printer.formLength = static_cast<int32_t>(options.formLength * escp::UnitsPerInch);
    paper.landscape = options.landscape;
    paper.overlay = platform::fs::toPath(automation::fromUtf8(options.overlay));
    paper.pdfUnderlay = [](std::string_view pages, std::string_view overlay) {
        return platform::pdf::underlayEveryPage(pages, overlay);
    };

    if (options.pins != 9 && options.pins != 24) {
        err << "Error: --pins must be 24 or 9, not " << options.pins << '\n';
        return 2;
    }
    const auto fit = escp::fitNamed(options.fit);
    if (!fit) {
        err << "Error: --fit must be auto, none or printable, not " << shortened(options.fit) << '\n';
        return 2;
    }
    paper.fit = *fit;
    if (!(options.formLength > 0 && options.formLength <= 22)) {
        err << "Error: --form-length must be from 0 to 22 inches, not " << options.formLength << '\n';
        return 2;
    }
    try {
        platform::fs::CodePage check(printer.codePage);
    } catch (const std::exception& error) {
        err << "Error: --codepage " << shortened(options.codePage) << " cannot be used (" << error.what()
            << "); name a single-byte code page such as 437, 737, 775, 850, 852, 857, 858, 860, 862, 863, 865, 866 "
               "or 1252\n";
        return 2;
    }
    if (options.kind == PaperOutput::Png && (options.dotsPerInch < 10 || options.dotsPerInch > 1200)) {
        err << "Error: --dpi must be from 10 to 1200, not " << options.dotsPerInch << '\n';
        return 2;
    }
    if (options.paper.empty()) {
        paper.paper = escp::localePaper();
    } else if (upper(options.paper) != "FORM") {
        paper.paper = escp::paperNamed(options.paper);
        if (!paper.paper) {
            err << "Error: --paper " << shortened(options.paper)
                << " is not a4, letter, legal, form or a size such as 8.5x12in or 210x305mm\n";
            return 2;
        }
    }
    if (!options.pages.empty()) {
        const auto ranges = escp::parsePageRanges(options.pages);
        if (!ranges) {
            err << "Error: --pages " << shortened(options.pages) << " is not a list of pages such as 1-3,5,8-\n";
            return 2;
        }
        paper.pages = *ranges;
    }
    if (options.maxPages < 0) {
        err << "Error: --max-pages must be 0 (no limit) or more, not " << options.maxPages << '\n';
        return 2;
    }
    paper.maxPages = options.maxPages;
    if (!options.offset.empty()) {
        const auto offset = escp::offsetNamed(options.offset);
        if (!offset) {
            err << "Error: --offset " << shortened(options.offset)
                << " is not X,Y in mm or in from -10 to 10 inches, such as 3,-1.5mm or 0.1in,0.2in\n";
            return 2;
        }
        paper.offsetX = offset->first;
        paper.offsetY = offset->second;
    }
    if (!options.scale.empty()) {
        const auto scale = escp::scaleNamed(options.scale);
        if (!scale) {
            err << "Error: --scale " << shortened(options.scale) << " is not a percentage from 10 to 400\n";
            return 2;
        }
        paper.scale = *scale;
    }
    if (!options.copySet.empty()) {
        const auto captions = escp::copySetNamed(options.copySet);
        if (!captions) {
            err << "Error: --copy-set " << shortened(options.copySet)
                << " is not gst or a list of captions such as \"ORIGINAL,DUPLICATE\" (at most 20 of at most 80 "
                   "characters)\n";
            return 2;
        }
        paper.copySet = *captions;
    }
    const auto place = escp::captionPlaceNamed(options.copySetPlace);
    if (!place) {
        err << "Error: --copy-set-place " << shortened(options.copySetPlace)
            << " is not top-right, top-left, top-centre, bottom-right, bottom-left or bottom-centre\n";
        return 2;
    }
    paper.captionPlace = *place;
    return 0;
}

int runPaper(const PaperCommandOptions& options, const PaperWriter& write, std::ostream& out, std::ostream& err)
{
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
    if (const int bad = paperSettings(options, printer, paper, err))
        return bad;

    const std::filesystem::path input = platform::fs::toPath(automation::fromUtf8(options.file));
    std::filesystem::path output = options.output;
    if (output.empty())
        output = std::filesystem::path(options.file).replace_extension(options.kind == PaperOutput::Pdf ? ".pdf" : "");
    // Progress is for a person watching a long conversion: on a terminal, for a large
    // file (a device or a pipe has no size to count against).
    std::error_code unknown;
    const auto size = std::filesystem::file_size(input, unknown);
    const bool large = !unknown && size > LargeInput && ::isatty(STDERR_FILENO);
    int lastShown = -1;
    try {
        const auto progress = [&](double done) {
            const int percent = static_cast<int>(done * 100);
            if (large && percent != lastShown) {
                err << "\rConverting " << options.file << ": " << percent << "%" << std::flush;
                lastShown = percent;
            }
        };
        const int pages = write(input, output, printer, paper, progress);
        if (large)
            err << '\n';
        out << "Wrote " << output.string() << (options.kind == PaperOutput::Png ? "-*.png" : "") << " (" << pages
            << (pages == 1 ? " page" : " pages") << ")\n";
    } catch (const automation::AutomationError& error) {
        if (large)
            err << '\n';
        err << automation::errorLine(error) << '\n';
        return 1;
    }
    return 0;
}

int runPdf(const PaperCommandOptions& options, std::ostream& out, std::ostream& err)
{
    return runPaper(options, escp::writePaperPdf, out, err);
}

CLI::App* addPaperCommand(CLI::App& app, PaperOutput kind, PaperCommandOptions& options)
{
    options.kind = kind;
    CLI::App* command = nullptr;
    if (kind == PaperOutput::Pdf) {
        command = app.add_subcommand("pdf",
            "Print a file of ESC/P printer data to PDF as the printer would print it: one page per form, the text "
            "searchable; on failure print \"Error N: description\" to standard error and exit 1");
        command->add_option("-o,--output", options.output, "The PDF to write (default: FILE with .pdf; replaced)");
    } else {
        command = app.add_subcommand("png",
            "Print a file of ESC/P printer data to PNG pictures of the paper, PREFIX-1.png, PREFIX-2.png, ... as "
            "pdftoppm names them; on failure print \"Error N: description\" to standard error and exit 1");
        command->add_option("-o,--output", options.output, "The pictures' prefix (default: FILE without extension)");
        command->add_option("--dpi", options.dotsPerInch, "Dots per inch, 10 to 1200")->capture_default_str();
    }
    command->add_option("file", options.file, "The printer data (a .prn file)")->required();
    addPaperOptions(command, options, kind == PaperOutput::Pdf ? Overlay::Taken : Overlay::NotTaken);
    return command;
}

void addPaperOptions(CLI::App* command, PaperCommandOptions& options, Overlay overlay)
{
    if (overlay == Overlay::Taken)
        command->add_option("--overlay", options.overlay,
            "A letterhead or pre-printed form drawn under every page: a PNG stretched over the paper, or the first "
            "page of a PDF, scaled down to fit");
    command->add_option("--pins", options.pins, "24 (ESC/P 2, LQ) or 9: the units of line spacing and graphics")
        ->capture_default_str();
    command
        ->add_option("--codepage", options.codePage,
            "The printer's character table, a DOS or Windows code page: 437, 737, 775, 850, 852, 857, 858, 860, 862, "
            "863, 865, 866, 1252 (also written PC437, CP437, IBM437, CP1252, WINDOWS-1252, ...)")
        ->capture_default_str();
    command->add_option("--paper", options.paper,
        "a4, letter, legal, form (each page its form's size) or a size such as 8.5x12in or 210x305mm "
        "(default: the locale's paper, LC_PAPER)");
    command->add_flag("--landscape", options.landscape, "Turn the paper across");
    command
        ->add_option("--fit", options.fit,
            "auto: a form larger than the paper is scaled down to fit; none: 1:1; printable: inside the printer's "
            "printable "
            "area, moved in from its margins and scaled down only when it must (the default when printing)")
        ->capture_default_str();
    command->add_option("--pages", options.pages, "The forms to write, such as 1-3,5,8- (default: all)");
    command
        ->add_option("--max-pages", options.maxPages,
            "Fail, writing nothing, when the data holds more forms than this (0: no limit)")
        ->capture_default_str();
    command
        ->add_option(
            "--form-length", options.formLength, "Form length in inches until the data sets one (ESC C), 0 to 22")
        ->capture_default_str();
    addAlignmentOptions(command, options);
}

void addAlignmentOptions(CLI::App* command, PaperCommandOptions& options)
{
    command->add_option("--offset", options.offset,
        "Move the form on the paper by X,Y (right and down; negative: left and up) in mm or in, such as 3,-1.5mm "
        "or 0.1in,0.05in, to meet a pre-printed form");
    command->add_option("--scale", options.scale, "Scale the form by this percentage, 10 to 400, from its top left");
    command->add_option("--copy-set", options.copySet,
        "Print each form once for each caption, such as \"ORIGINAL,DUPLICATE,TRIPLICATE\", the copies of a form "
        "together, each caption in bold on its copy; gst: ORIGINAL FOR RECIPIENT, DUPLICATE FOR TRANSPORTER, "
        "TRIPLICATE FOR SUPPLIER");
    command
        ->add_option("--copy-set-place", options.copySetPlace,
            "Where the caption goes, inside the printable area: top-right, top-left, top-centre, bottom-right, "
            "bottom-left or bottom-centre")
        ->capture_default_str();
}

}  // namespace vm::cli
