
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include <xlsxwriter.h>

#include "automation/Text.h"
#include "automation/Variant.h"
#include "platform/sheet/Workbook.h"

namespace {

using vm::bench::peakRssKiB;
using vm::bench::secondsSince;

namespace stdfs = std::filesystem;
using vm::automation::Variant;

const int32_t sheetRows = static_cast<int32_t>(vm::bench::scaled(1000000));
constexpr int32_t sheetColumns = 10;
constexpr int distinctTexts = 1000;

// A temporary folder for the workbooks of one run, removed at the end.
class BenchFolder {
public:
    BenchFolder() { m_path = vm::bench::makeTempFolder("vm003-sheet-bench-"); }
    ~BenchFolder()
    {
        std::error_code ignored;
        stdfs::remove_all(m_path, ignored);
    }
    const stdfs::path& path() const { return m_path; }

private:
    stdfs::path m_path;
};

// The cells: columns 1 to 5 numbers, 6 to 10 short texts ("item 0" to "item 999").
double numberAt(int32_t row, int32_t column)
{
    return row * 0.25 + column;
}

size_t textAt(int32_t row, int32_t column)
{
    return static_cast<size_t>((row * 7 + column) % distinctTexts);
}

void writeWithModel(const stdfs::path& path, const std::vector<std::u16string>& texts)
{
    auto book = vm::platform::sheet::Workbook::create();
    auto& sheet = book->sheet(1);
    for (int32_t row = 1; row <= sheetRows; ++row) {
        for (int32_t column = 1; column <= sheetColumns; ++column) {
            if (column <= sheetColumns / 2)
                sheet.setValue(row, column, Variant(numberAt(row, column)));
            else
                sheet.setValue(row, column, Variant(texts[textAt(row, column)]));
        }
    }
    book->saveAs(path);
}

// The same cells straight into libxlsxwriter in constant-memory mode: the floor that
// the model's cell store, style resolution and UTF-16 conversion add to.
bool writeDirectly(const stdfs::path& path, const std::vector<std::string>& texts)
{
    std::string tmpdir = stdfs::temp_directory_path().string();
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        return false;
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, nullptr);
    bool ok = worksheet != nullptr;
    for (int32_t row = 1; ok && row <= sheetRows; ++row) {
        for (int32_t column = 1; column <= sheetColumns; ++column) {
            const auto r = static_cast<lxw_row_t>(row - 1);
            const auto c = static_cast<lxw_col_t>(column - 1);
            const lxw_error error = column <= sheetColumns / 2
                ? worksheet_write_number(worksheet, r, c, numberAt(row, column), nullptr)
                : worksheet_write_string(worksheet, r, c, texts[textAt(row, column)].c_str(), nullptr);
            ok = ok && error == LXW_NO_ERROR;
        }
    }
    return workbook_close(workbook) == LXW_NO_ERROR && ok;
}

void BM_Workbook1MRows10Columns(benchmark::State& state)
{
    const BenchFolder folder;
    std::vector<std::u16string> texts16;
    std::vector<std::string> texts8;
    for (int i = 0; i < distinctTexts; ++i) {
        texts8.push_back("item " + std::to_string(i));
        texts16.push_back(vm::automation::fromUtf8(texts8.back()));
    }
    const long rssBefore = peakRssKiB();
    long rssAfterModel = rssBefore;
    double modelSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        writeWithModel(folder.path() / "model.xlsx", texts16);
        const double seconds = secondsSince(start);
        rssAfterModel = peakRssKiB();
        start = std::chrono::steady_clock::now();
        if (!writeDirectly(folder.path() / "direct.xlsx", texts8)) {
            state.SkipWithError("libxlsxwriter could not write the direct workbook");
            break;
        }
        directSeconds += secondsSince(start);
        modelSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["direct_ms"] = 1000 * directSeconds / iterations;
    state.counters["ratio_to_direct"] = modelSeconds / directSeconds;
    state.counters["model_peak_rss_growth_MiB"] = static_cast<double>(rssAfterModel - rssBefore) / 1024;
    state.counters["direct_peak_rss_growth_MiB"] = static_cast<double>(peakRssKiB() - rssAfterModel) / 1024;
    state.counters["xlsx_MiB"] = static_cast<double>(stdfs::file_size(folder.path() / "model.xlsx")) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * sheetRows * sheetColumns);
}
BENCHMARK(BM_Workbook1MRows10Columns)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
