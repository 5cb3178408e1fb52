#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"

#include "automation/Text.h"
#include "reports/MemoryRecordset.h"
#include "reports/SqliteRecordset.h"
#include "reports/TextReport.h"

namespace {

using vm::bench::peakRssKiB;
using vm::bench::secondsSince;

namespace stdfs = std::filesystem;
using vm::automation::Variant;

// A sales table of 1 000 000 rows in region and customer order (20 regions of 50
// customers), written once per run into a temporary folder and removed at exit.
class ReportBenchFiles {
public:
    static inline const int rows = static_cast<int>(vm::bench::scaled(1000000));
    static constexpr const char* query = "SELECT region, customer, sold, item, qty, amount FROM sales ORDER BY id";

    static const ReportBenchFiles& get()
    {
        static const ReportBenchFiles files;
        return files;
    }
    ~ReportBenchFiles()
    {
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
    }

    stdfs::path folder;
    stdfs::path database;

private:
    ReportBenchFiles()
    {
        folder = vm::bench::makeTempFolder("vm003-report-bench-");
        database = folder / "sales.db";
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        sqlite3_exec(db,
            "CREATE TABLE sales(id INTEGER PRIMARY KEY, region TEXT, customer TEXT, sold DATE, item TEXT,"
            " qty INTEGER, amount REAL); BEGIN;",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sales(region, customer, sold, item, qty, amount) VALUES (?,?,?,?,?,?)", -1,
            &insert, nullptr);
        for (int i = 0; i < rows; ++i) {
            const int customer = i / (rows / 1000);
            const std::string region = "Region " + std::to_string(customer / 50);
            const std::string name = "Customer " + std::to_string(customer);
            const std::string sold = "2024-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-"
                + std::to_string(10 + i % 19);
            const std::string item = "Item " + std::to_string(i % 97);
            sqlite3_bind_text(insert, 1, region.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, sold.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, item.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 5, 1 + i % 9);
            sqlite3_bind_double(insert, 6, (i % 10000) / 4.0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Serial, date, item, quantity and amount; quantity and amount totalled per customer
// (inner group) and region (outer group), the amount also per page.
vm::reports::ColumnFormatList benchFormat()
{
    auto row = [](const char16_t* field, const char16_t* heading, int32_t size, const char16_t* type,
                   const char16_t* align, const char16_t* totals, const char16_t* pattern) {
        const bool totalled = totals[0] == u'Y';
        return std::vector<Variant> { field, heading, size, type, align, totals, u"N", totalled ? u"customer" : u"",
            totalled ? u"region" : u"", pattern, int32_t { 1 }, u"N", u"Y", u"Courier New" };
    };
    const auto rst
        = vm::reports::makeMemoryRecordset({ u"fNM", u"fHeder", u"Sz", u"Dtyp", u"Ali", u"Lt", u"AllPageTot", u"GTot1",
                                               u"GTot2", u"Frmt", u"Spc", u"BoldGroup1", u"BoldGroup2", u"FontNm" },
            { row(u"sold", u"Date", 11, u"D", u"L", u"N", u"dd-mmm-yyyy"),
                row(u"item", u"Item", 10, u"T", u"L", u"N", u""), row(u"qty", u"Qty", 5, u"N", u"R", u"Y", u"0"),
                row(u"amount", u"Amount", 12, u"N", u"R", u"Y", u"#,##0.00") });
    vm::reports::ColumnFormatList formats;
    vm::reports::Set_Repot_Format(formats, *rst, vm::settings::Edition::Current);
    formats.at(3).AllPageTot = u'Y';
    return formats;
}

void BM_TextReport1MFromSqlite(benchmark::State& state)
{
    const auto& files = ReportBenchFiles::get();
    const std::u16string database = vm::automation::fromUtf8(files.database.string());
    const std::u16string query = vm::automation::fromUtf8(ReportBenchFiles::query);
    const std::u16string report = vm::automation::fromUtf8((files.folder / "report.prn").string());
    const std::string csvExport = "sqlite3 -csv '" + files.database.string() + "' '" + ReportBenchFiles::query + "' > '"
        + (files.folder / "export.csv").string() + "'";
    const long rssBefore = peakRssKiB();
    double reportSeconds = 0;
    double csvSeconds = 0;
    for (auto _ : state) {
        auto formats = benchFormat();
        const auto data = vm::reports::openSqliteRecordset(database, query);
        int32_t srno = 1;
        auto start = std::chrono::steady_clock::now();
        vm::reports::Text_Rpt(formats, vm::util::DOSEFONTcHR {}, *data,
            { .TextFileName = report,
                .Tital1 = u"SALES REGISTER",
                .Tital5 = u"ALL REGIONS",
                .MPLine = 72,
                .C_80_96_136 = 136 },
            srno, vm::settings::Edition::Current);
        const double seconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        if (std::system(csvExport.c_str()) != 0) {
            state.SkipWithError("sqlite3 -csv failed; is the sqlite3 command installed?");
            break;
        }
        csvSeconds += secondsSince(start);
        reportSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["sqlite3_csv_ms"] = 1000 * csvSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = reportSeconds / csvSeconds;
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(peakRssKiB() - rssBefore) / 1024;
    state.SetItemsProcessed(state.iterations() * ReportBenchFiles::rows);
}
BENCHMARK(BM_TextReport1MFromSqlite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
