#include "cli/PaperCommand.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <regex>

#include <QGuiApplication>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cli/ErrorLine.h"
#include "escp/PageRanges.h"
#include "frontend/qt/PaperPdf.h"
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

// The paper named, nothing for "form"; nullopt inside an optional when the name is bad.
std::optional<std::optional<QPageSize>> paperNamed(const std::string& name)
{
    const std::string lower = upper(name);
    if (lower.empty())
        return std::optional<QPageSize>(frontend::qt::localePaper());
    if (lower == "FORM")
        return std::optional<QPageSize>();
    if (lower == "A4")
        return std::optional<QPageSize>(QPageSize(QPageSize::A4));
    if (lower == "LETTER")
        return std::optional<QPageSize>(QPageSize(QPageSize::Letter));
    if (lower == "LEGAL")
        return std::optional<QPageSize>(QPageSize(QPageSize::Legal));
    static const std::regex size(R"(([0-9]+(?:\.[0-9]+)?)X([0-9]+(?:\.[0-9]+)?)(IN|MM))");
    std::smatch match;
    if (std::regex_match(lower, match, size)) {
        const double width = std::stod(match[1]);
        const double height = std::stod(match[2]);
        if (width > 0 && height > 0 && width <= 2000 && height <= 2000)
            return std::optional<QPageSize>(QPageSize(QSizeF(width, height),
                match[3] == "IN" ? QPageSize::Inch : QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    }
    return std::nullopt;
}

}  // namespace

int paperSettings(const PaperCommandOptions& options, escp::InterpreterOptions& printer,
    frontend::qt::PaperOptions& paper, std::ostream& err)
{
    printer.pins = options.pins == 9 ? escp::Pins::Nine : escp::Pins::TwentyFour;
    printer.codePage = escp::CharacterTables::iconvName(options.codePage);
    printer.formLength = static_cast<int32_t>(options.formLength * escp::UnitsPerInch);
    paper.landscape = options.landscape;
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
    const auto chosen = paperNamed(options.paper);
    if (!chosen) {
        err << "Error: --paper " << options.paper
            << " is not a4, letter, legal, form or a size such as 8.5x12in or 210x305mm\n";
        return 2;
    }
    paper.paper = *chosen;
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
    frontend::qt::PaperOptions paper;
    if (const int bad = paperSettings(options, printer, paper, err))
        return bad;

    const std::filesystem::path input = platform::fs::toPath(automation::fromUtf8(options.file));
    std::filesystem::path output = options.output;
    if (output.empty())
        output = std::filesystem::path(options.file).replace_extension(options.kind == PaperOutput::Pdf ? ".pdf" : "");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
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
            ? frontend::qt::writePaperPdf(input, output, printer, paper, progress)
            : frontend::qt::writePaperPngs(input, output, printer, paper, options.dotsPerInch, progress);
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
