#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include <xlsxwriter.h>

#include "automation/Text.h"
#include "reports/ExcelExport.h"
#include "reports/MemoryRecordset.h"
#include "reports/SqliteRecordset.h"

namespace {

using vm::bench::peakRssKiB;
using vm::bench::secondsSince;

namespace stdfs = std::filesystem;
using vm::automation::Variant;

const int rows = static_cast<int>(vm::bench::scaled(1000000));
constexpr const char* query
    = "SELECT id, region, customer, sold, item, qty, amount, rate, tax, note FROM sales ORDER BY id";

// Ten columns of 1 000 000 rows (numbers, texts and a date), written once per run into
// a temporary folder and removed at exit.
class WorkbookBenchFiles {
public:
    static const WorkbookBenchFiles& get()
    {
        static const WorkbookBenchFiles files;
        return files;
    }
    ~WorkbookBenchFiles()
    {
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
    }

    stdfs::path folder;
    stdfs::path database;

private:
    WorkbookBenchFiles()
    {
        folder = vm::bench::makeTempFolder("vm003-workbook-bench-");
        database = folder / "sales.db";
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        const std::string fill = "CREATE TABLE sales(id INTEGER PRIMARY KEY, region TEXT, customer TEXT, sold DATE,"
                                 " item TEXT, qty INTEGER, amount REAL, rate REAL, tax REAL, note TEXT);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
            + std::to_string(rows)
            + ") INSERT INTO sales SELECT i, 'Region ' || (i % 20), 'Customer ' || (i % 1000),"
              " date('2024-01-01', '+' || (i % 365) || ' days'), 'Item ' || (i % 97), 1 + i % 9,"
              " (i % 10000) / 4.0, (i % 300) / 8.0, (i % 70) / 3.0, 'note ' || (i % 13) FROM n;";
        sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// The format: the id and quantities as whole numbers, money with two decimals,
// quantity and amount totalled at the end.
vm::reports::ColumnFormatList benchFormat()
{
    auto row = [](const char16_t* field, int32_t size, const char16_t* type, const char16_t* total,
                   const char16_t* pattern) {
        return std::vector<Variant> { field, field, size, type, u"L", total, u"N", u"", u"", pattern, int32_t { 1 },
            u"N", u"N", u"Arial Narrow" };
    };
    const auto rst = vm::reports::makeMemoryRecordset(
        { u"fNM", u"fHeder", u"Sz", u"Dtyp", u"Ali", u"Lt", u"AllPageTot", u"GTot1", u"GTot2", u"Frmt", u"Spc",
            u"BoldGroup1", u"BoldGroup2", u"FontNm" },
        { row(u"id", 8, u"N", u"N", u"0"), row(u"region", 10, u"T", u"N", u""), row(u"customer", 14, u"T", u"N", u""),
            row(u"sold", 11, u"D", u"N", u""), row(u"item", 8, u"T", u"N", u""), row(u"qty", 5, u"N", u"Y", u"0"),
            row(u"amount", 12, u"N", u"Y", u"#,##0.00"), row(u"rate", 8, u"N", u"N", u"0.00"),
            row(u"tax", 8, u"N", u"N", u"0.00"), row(u"note", 8, u"T", u"N", u"") });
    vm::reports::ColumnFormatList formats;
    vm::reports::Set_Repot_Format(formats, *rst, vm::settings::Edition::Current);
    return formats;
}

// The same cells written straight from the query with libxlsxwriter in its
// constant-memory mode: values, the title and heading rows, a bordered format per kind
// of column and the totals. What a program without the component would do.
bool writeDirectly(const stdfs::path& database, const stdfs::path& path)
{
    std::string tmpdir = stdfs::temp_directory_path().string();
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    auto bordered = [&](const char* numberFormat) {
        lxw_format* format = workbook_add_format(workbook);
        format_set_border(format, LXW_BORDER_THIN);
        format_set_font_name(format, "Arial Narrow");
        if (numberFormat)
            format_set_num_format(format, numberFormat);
        return format;
    };
    lxw_format* text = bordered(nullptr);
    lxw_format* whole = bordered("0");
    lxw_format* money = bordered("#,##0.00");
    lxw_format* decimal = bordered("0.00");
    lxw_format* formats[] = { whole, text, text, text, text, whole, money, decimal, decimal, text };
    worksheet_write_string(sheet, 0, 0, "SALES", nullptr);
    for (lxw_col_t c = 0; c < 10; ++c)
        worksheet_write_string(sheet, 1, c, "heading", formats[c]);

    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
    lxw_row_t row = 2;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < 10; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                worksheet_write_string(
                    sheet, row, col, reinterpret_cast<const char*>(sqlite3_column_text(statement, c)), formats[c]);
            else
                worksheet_write_number(sheet, row, col, sqlite3_column_double(statement, c), formats[c]);
        }
        ++row;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    worksheet_write_formula(sheet, row, 5, "=SUM(F3:F1000002)", whole);
    worksheet_write_formula(sheet, row, 6, "=SUM(G3:G1000002)", money);
    return workbook_close(workbook) == LXW_NO_ERROR;
}

void BM_ExcelExport1MFromSqlite(benchmark::State& state)
{
    const auto& files = WorkbookBenchFiles::get();
    const std::u16string database = vm::automation::fromUtf8(files.database.string());
    const long rssBefore = peakRssKiB();
    double exportSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        auto formats = benchFormat();
        const auto data = vm::reports::openSqliteRecordset(database, vm::automation::fromUtf8(query));
        vm::reports::ExcelExportRequest request {
            .Excel_FileName = vm::automation::fromUtf8((files.folder / "export.xlsx").string()), .Tital1 = u"SALES"
        };
        auto start = std::chrono::steady_clock::now();
        vm::reports::Excel_Export(formats, *data, request, vm::settings::Edition::Current);
        const double seconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        if (!writeDirectly(files.database, files.folder / "direct.xlsx")) {
            state.SkipWithError("libxlsxwriter could not write the direct workbook");
            break;
        }
        directSeconds += secondsSince(start);
        exportSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["direct_ms"] = 1000 * directSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_direct"] = exportSeconds / directSeconds;
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(peakRssKiB() - rssBefore) / 1024;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ExcelExport1MFromSqlite)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
