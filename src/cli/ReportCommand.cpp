#include "cli/ReportCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "automation/AutomationError.h"
#include "automation/ErrorLine.h"
#include "automation/Text.h"
#include "cli/BrowseCommand.h"
#include "cli/OutputOption.h"
#include "cli/PreviewCommand.h"
#include "platform/ui/HeadlessUi.h"
#include "reports/CsvRecordset.h"
#include "reports/RecordsetObject.h"
#include "reports/SqliteRecordset.h"
#include "server/ObjectFactory.h"

namespace vm::cli {

CLI::App* addReportCommand(CLI::App& app, ReportOptions& options)
{
    auto* report = app.add_subcommand("report", "Make a report from a recordset and its column format");
    report->require_subcommand(1);
    auto* text = report->add_subcommand(
        "text", "Write a paginated fixed-width print file (Text_Rpt): titles, ruled headings, group and page totals");
    auto* htmlReport = report->add_subcommand(
        "html", "Write an HTML table report (HTML_Export): titles, headings on every page, group and page totals");
    auto* workbook = report->add_subcommand("xlsx",
        "Write a workbook (Excel_Export): titles, a bold heading row, typed values, sum formulas for the "
        "totalled columns, borders and the page setup; an OOXML workbook whatever the file's extension");
    for (auto* kind : { text, htmlReport, workbook }) {
        kind->add_option("--format", options.format, "Column format: an SQLite database or a CSV file")->required();
        kind->add_option("--data", options.data, "Data: an SQLite database or a CSV file")->required();
        kind->add_option("--sql", options.sql, "Query that reads the data from an SQLite database");
        kind->add_option("--format-sql", options.formatSql, "Query that reads the format from an SQLite database");
        kind->add_option("--title", options.titles, "A title line, up to five in order");
        kind->add_option("--serial", options.serial, "First serial number; 0: no serial column")->capture_default_str();
        addOutput(kind, "out", options.output, "The file to write");
    }
    for (auto* kind : { text, htmlReport })
        kind->add_flag("--preview", options.preview, "Open the report in its window when it is written");
    text->add_option("--lines", options.lines, "Lines per page, 1 to 255")->capture_default_str();
    text->add_option("--pitch", options.pitch, "Pitch code: 80, 96 or 136 (condensed)");
    for (auto* kind : { htmlReport, workbook })
        kind->add_flag("--landscape", options.landscape, "Lay the pages out across (landscape)");
    workbook->add_option("--left-footer", options.leftFooter, "Footer text at the left of every page");
    workbook->add_option("--right-footer", options.rightFooter, "Footer text at the right of every page");
    text->parse_complete_callback([&options] { options.kind = ReportKind::Text; });
    htmlReport->parse_complete_callback([&options] { options.kind = ReportKind::Html; });
    workbook->parse_complete_callback([&options] { options.kind = ReportKind::Workbook; });
    return report;
}

using namespace automation;

namespace {

// Arguments that do not fit: exit code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A source that is there but cannot be used (a symbolic-link loop, a name too long, a
// format without columns): exit code 1.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isSqliteDatabase(const std::string& path)
{
    static constexpr char magic[] = "SQLite format 3";  // followed by its NUL: 16 bytes
    char header[sizeof magic] {};
    std::ifstream in(path, std::ios::binary);
    return in.read(header, sizeof header) && std::equal(header, header + sizeof header, magic);
}

std::shared_ptr<reports::Recordset> openSource(
    const std::string& path, const std::string& query, const std::string& role, const std::string& queryOption)
{
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw SourceError(role + " file " + path + " cannot be read: " + error.message());
    if (!regular)
        throw UsageError(role + " file " + path + " does not exist");
    if (isSqliteDatabase(path)) {
        if (query.empty())
            throw UsageError(role + " " + path + " is an SQLite database: give its query with " + queryOption);
        return reports::openSqliteRecordset(fromUtf8(path), fromUtf8(query));
    }
    if (!query.empty())
        throw UsageError(queryOption + " reads an SQLite database, and " + path + " is not one");
    return reports::openCsvRecordset(fromUtf8(path));
}

void checkOptions(const ReportOptions& options)
{
    if (options.titles.size() > 5)
        throw UsageError("at most five titles (--title) fit a report");
    if (options.lines < 1 || options.lines > 255)
        throw UsageError("--lines must be a whole number from 1 to 255");
    if (options.serial < 0 || options.serial > std::numeric_limits<int32_t>::max())
        throw UsageError("--serial must be a whole number from 0 to 2147483647");
    if (options.pitch != 0 && options.pitch != 80 && options.pitch != 96 && options.pitch != 136)
        throw UsageError("--pitch must be 80, 96 or 136");
    if (options.output.empty())
        throw UsageError("the output file is missing");
}

// The component tells some failures in message boxes; here they go to standard error.
bool reportMessages(std::ostream& err)
{
    const auto shown = platform::ui::headlessUi().takeShown();
    for (const auto& item : shown) {
        std::string prompt = toUtf8(item.prompt);
        for (size_t at; (at = prompt.find("\r\n")) != std::string::npos;)
            prompt.replace(at, 2, "\n");
        err << toUtf8(item.title) << ": " << prompt << '\n';
    }
    return !shown.empty();
}

}  // namespace

int runReport(int argc, char** argv, const ReportOptions& options, std::ostream& out, std::ostream& err)
{
    platform::ui::headlessUi().takeShown();
    try {
        checkOptions(options);
        const auto format = openSource(options.format, options.formatSql, "FORMAT", "--format-sql");
        if (format->RecordCount() == 0)
            throw SourceError("FORMAT " + options.format + " has no columns: there is no report to make");
        const auto data = openSource(options.data, options.sql, "DATA", "--sql");
        auto object = server::createObject(u"VM003.Class1");
        std::vector<Variant> load { reports::recordsetVariant(format) };
        object->invoke(u"Set_Repot_Format", InvokeKind::Method, load);
        if (reportMessages(err))
            return 1;
        std::vector<Variant> args { reports::recordsetVariant(data), fromUtf8(options.output) };
        for (size_t i = 0; i < 5; ++i)
            args.emplace_back(i < options.titles.size() ? fromUtf8(options.titles[i]) : std::u16string());
        if (options.kind == ReportKind::Workbook) {
            const std::u16string noFont;
            const int16_t noMargin = 0;
            args.insert(args.end(),
                { fromUtf8(options.landscape ? "L" : "P"), fromUtf8(options.leftFooter), fromUtf8(options.rightFooter),
                    noMargin, noMargin, noMargin, noMargin, noMargin, static_cast<int32_t>(options.serial), noFont,
                    noFont, noFont, noFont, noFont });
            object->invoke(u"Excel_Export", InvokeKind::Method, args);
        } else if (options.kind == ReportKind::Html) {
            const std::u16string noFont;
            args.insert(args.end(),
                { static_cast<int32_t>(options.serial), /*Preview1=*/uint8_t { 0 },
                    /*CenterHeder1Right2=*/uint8_t { 1 }, noFont, noFont, noFont, noFont, noFont, /*ChrWidth=*/0.0f,
                    std::u16string(options.landscape ? u"L" : u"P") });
            object->invoke(u"HTML_Export", InvokeKind::Method, args);
        } else {
            args.insert(args.end(),
                { static_cast<uint8_t>(options.lines), static_cast<int32_t>(options.serial),
                    static_cast<uint8_t>(options.pitch), uint8_t { 0 } });
            object->invoke(u"Text_Rpt", InvokeKind::Method, args);
        }
        if (reportMessages(err))
            return 1;
        out << "Wrote " << options.output;
        if (options.kind == ReportKind::Text && options.serial > 0)
            out << "; the next serial number is " << args[8].longValue();
        if (options.kind == ReportKind::Workbook && options.serial > 0)
            out << "; the next serial number is " << args[15].longValue();
        out << '\n';
    } catch (const UsageError& error) {
        err << "Error: " << error.what() << '\n';
        return 2;
    } catch (const SourceError& error) {
        err << "Error: " << error.what() << '\n';
        return 1;
    } catch (const AutomationError& error) {
        err << automation::errorLine(error) << '\n';
        return 1;
    }
    if (!options.preview)
        return 0;
    if (options.kind == ReportKind::Html) {
        BrowseOptions browse;
        browse.file = options.output;
        return runBrowse(argc, argv, browse, out, err);
    }
    PreviewOptions preview;
    preview.files = { options.output };
    return runPreview(argc, argv, preview, out, err);
}

}  // namespace vm::cli
