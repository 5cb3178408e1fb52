#include "cli/PaperCommand.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <ostream>

#include <QGuiApplication>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cli/ErrorLine.h"
#include "escp/PageRanges.h"
#include "escp/PaperPdf.h"
#include "frontend/qt/PaperPng.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Paths.h"

namespace vm::cli {

namespace {

constexpr double LargeInput = 4 << 20;  // bytes: show progress from here on

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Pictures are drawn by the toolkit's painter, which needs its application.
int writePngs(int argc, char** argv, const std::filesystem::path& input, const std::filesystem::path& prefix,
    const escp::InterpreterOptions& printer, const escp::PaperOptions& paper, int dotsPerInch,
    const std::function<void(double)>& progress)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    return frontend::qt::writePaperPngs(input, prefix, printer, paper, dotsPerInch, progress);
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
    paper.fit = options.fit == "auto";

    if (options.pins != 9 && options.pins != 24) {
        err << "Error: --pins must be 24 or 9, not " << options.pins << '\n';
        return 2;
    }
    if (options.fit != "auto" && options.fit != "none") {
        err << "Error: --fit must be auto or none, not " << options.fit << '\n';
        return 2;
    }
    if (!(options.formLength > 0 && options.formLength <= 22)) {
        err << "Error: --form-length must be from 0 to 22 inches, not " << options.formLength << '\n';
        return 2;
    }
    try {
        platform::fs::CodePage check(printer.codePage);
    } catch (const std::exception& error) {
        err << "Error: --codepage " << options.codePage << " cannot be used (" << error.what()
            << "); name a single-byte code page such as PC437, PC850, PC852, PC858, PC860, PC863, PC865, PC866 or "
               "WINDOWS-1252\n";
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
            err << "Error: --paper " << options.paper
                << " is not a4, letter, legal, form or a size such as 8.5x12in or 210x305mm\n";
            return 2;
        }
    }
    if (!options.pages.empty()) {
        const auto ranges = escp::parsePageRanges(options.pages);
        if (!ranges) {
            err << "Error: --pages " << options.pages << " is not a list of pages such as 1-3,5,8-\n";
            return 2;
        }
        paper.pages = *ranges;
    }
    return 0;
}

int runPaper(int argc, char** argv, const PaperCommandOptions& options, std::ostream& out, std::ostream& err)
{
    escp::InterpreterOptions printer;
    escp::PaperOptions paper;
    if (const int bad = paperSettings(options, printer, paper, err))
        return bad;

    const std::filesystem::path input = platform::fs::toPath(automation::fromUtf8(options.file));
    std::filesystem::path output = options.output;
    if (output.empty())
        output = std::filesystem::path(options.file).replace_extension(options.kind == PaperOutput::Pdf ? ".pdf" : "");
    std::error_code ignored;
    const bool large = std::filesystem::file_size(input, ignored) > LargeInput;
    int lastShown = -1;
    try {
        const auto progress = [&](double done) {
            const int percent = static_cast<int>(done * 100);
            if (large && percent != lastShown) {
                err << "\rConverting " << options.file << ": " << percent << "%" << std::flush;
                lastShown = percent;
            }
        };
        const int pages = options.kind == PaperOutput::Pdf
            ? escp::writePaperPdf(input, output, printer, paper, progress)
            : writePngs(argc, argv, input, output, printer, paper, options.dotsPerInch, progress);
        if (large)
            err << '\n';
        out << "Wrote " << output.string() << (options.kind == PaperOutput::Png ? "-*.png" : "") << " (" << pages
            << (pages == 1 ? " page" : " pages") << ")\n";
    } catch (const automation::AutomationError& error) {
        if (large)
            err << '\n';
        err << errorLine(error) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace vm::cli
