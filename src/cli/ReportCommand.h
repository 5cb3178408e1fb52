#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vm::cli {

/// Which generator makes the report: the fixed-width print file, the HTML table or the
/// workbook.
enum class ReportKind { Text, Html, Workbook };

struct ReportOptions {
    ReportKind kind = ReportKind::Text;
    /// The format recordset and the data: each an SQLite database (read with the query
    /// in formatSql / sql) or a CSV file with the field names in its first line.
    std::string format;
    std::string data;
    std::string sql;
    std::string formatSql;
    /// Up to five titles: `Tital1` (double width) to `Tital5` (beside the page number).
    std::vector<std::string> titles;
    int lines = 66;  // lines per page, 1 to 255
    int64_t serial = 0;  // first serial number; 0: no serial column
    int pitch = 0;  // 80, 96, 136 or 0 (no pitch code)
    bool preview = false;
    bool landscape = false;  // HTML and workbook: pages across
    std::string leftFooter;  // workbook page footers
    std::string rightFooter;
    std::string output;
};

/// `vm003 report text`, `vm003 report html` and `vm003 report xlsx`: loads the format
/// with Set_Repot_Format and writes the data with Text_Rpt, HTML_Export or Excel_Export,
/// as a host does through the class;
/// with `preview`, then opens the report window or the HTML preview window on it (or
/// renders it to a PNG without a display).
/// Returns 0 on success; 2 for arguments that do not fit (said on `err` as "Error: ...");
/// 1 when the report cannot be made, with the component's message or
/// "Error N: description" on `err`. The output file is then left as it was.
int runReport(int argc, char** argv, const ReportOptions& options, std::ostream& out, std::ostream& err);

/// Adds `report` with its kinds `text`, `html` and `xlsx` and their options to `app`;
/// returns the command. `options.kind` is the kind given.
CLI::App* addReportCommand(CLI::App& app, ReportOptions& options);

}  // namespace vm::cli
