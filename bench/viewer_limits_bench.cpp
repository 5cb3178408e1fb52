// The report window at the size of the largest real ledgers: opening, turning to the last
// page and searching the whole report, each against what the machine's own tools take.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "state/ModuleState.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportSearch.h"

namespace {

namespace stdfs = std::filesystem;
using vm::bench::LargePrintFile;
using vm::bench::secondsSince;
using vm::viewer::FrmReport;

// Seconds a shell command takes, start of its process included.
double secondsOf(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        std::abort();
    return secondsSince(start);
}

// The component's folders and printers in a scratch folder for the life of the run.
struct ScratchRoot {
    ScratchRoot()
        : folder(vm::bench::makeTempFolder("vm003-bench-root-"))
    {
        stdfs::create_directories(folder / "spool/Dot");
        stdfs::create_directories(folder / "c/temp1");
        ::setenv("VM003_ROOT", folder.c_str(), 1);
        ::setenv("VM003_SPOOL_DIR", (folder / "spool").c_str(), 1);
    }
    ~ScratchRoot() { stdfs::remove_all(folder); }
    stdfs::path folder;
};

std::shared_ptr<FrmReport> openWindow(const stdfs::path& file)
{
    vm::state::moduleState().ReportPath = vm::automation::fromUtf8(file.string());
    vm::state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
    auto window = FrmReport::create(
        vm::settings::Edition::Current, vm::viewer::requestWithHostOptions(vm::state::moduleState().ReportPath));
    window->show();
    return window;
}

void closeWindows()
{
    auto& application = vm::forms::Application::current();
    while (!application.forms().empty())
        application.forms().front().form->unload();
    application.collect();
}

void BM_OpenReportWindowOnLargeFile(benchmark::State& state)
{
    const ScratchRoot root;
    const stdfs::path& path = LargePrintFile::path();
    const std::string cat = "cat '" + path.string() + "' > /dev/null";
    secondsOf(cat);  // the file warm in the cache, as a file just printed to is
    double catSeconds = 0;
    double openSeconds = 0;
    for (auto _ : state) {
        catSeconds += secondsOf(cat);
        const auto start = std::chrono::steady_clock::now();
        auto window = openWindow(path);
        const double seconds = secondsSince(start);
        benchmark::DoNotOptimize(window->view().text().size());
        closeWindows();
        openSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["cat_ms"] = 1000 * catSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_cat"] = openSeconds / catSeconds;
}
BENCHMARK(BM_OpenReportWindowOnLargeFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TurnToLastPageOfLargeFile(benchmark::State& state)
{
    const ScratchRoot root;
    auto window = openWindow(LargePrintFile::path());
    auto& first = window->control(u"CmdFst");
    auto& last = window->control(u"CmdLast");
    for (auto _ : state) {
        window->click(first);
        const auto start = std::chrono::steady_clock::now();
        window->click(last);
        state.SetIterationTime(secondsSince(start));
    }
    benchmark::DoNotOptimize(window->view().text().size());
    window.reset();
    closeWindows();
}
BENCHMARK(BM_TurnToLastPageOfLargeFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The paper view near the end of the report: the first visit reads every page before it,
// keeping the engine's state on the way; a turn then reads from the nearest kept state.
void BM_PaperViewTurnNearLastPage(benchmark::State& state)
{
    const ScratchRoot root;
    auto window = openWindow(LargePrintFile::path());
    const int32_t last = window->pageCount() - 1;
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(window->paperForm(last).runs.size());
    state.counters["first_visit_s"] = secondsSince(start);
    int32_t page = last;
    for (auto _ : state) {
        page = page == last ? last - 1 : last;
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(window->paperForm(page).runs.size());
        state.SetIterationTime(secondsSince(start));
    }
    window.reset();
    closeWindows();
}
BENCHMARK(BM_PaperViewTurnNearLastPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Cont..": the whole report in the view, its lines counted (the status line needs them).
// Peak memory is what the step adds to the process, against the file's size.
void BM_ContinuousViewOfLargeFile(benchmark::State& state)
{
    const ScratchRoot root;
    const stdfs::path& path = LargePrintFile::path();
    auto window = openWindow(path);
    auto& continuous = window->control(u"Check3");
    int64_t peakGrowth = 0;
    for (auto _ : state) {
        vm::bench::resetPeakResident();
        const int64_t before = vm::bench::residentBytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        window->click(continuous);
        benchmark::DoNotOptimize(window->view().lineFromChar(window->view().length()));
        state.SetIterationTime(secondsSince(start));
        peakGrowth = std::max(peakGrowth, vm::bench::residentBytes("VmHWM") - before);
        window->click(continuous);
    }
    state.counters["peak_memory_to_file_size"]
        = static_cast<double>(peakGrowth) / static_cast<double>(stdfs::file_size(path));
    window.reset();
    closeWindows();
}
BENCHMARK(BM_ContinuousViewOfLargeFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A word on every page, counted through the whole report as the find bar's first search
// does; against grep -c (with -i when letter case is ignored) on the same file.
void BM_FindInLargeReport(benchmark::State& state)
{
    const bool matchCase = state.range(0) == 1;
    const ScratchRoot root;
    const stdfs::path& path = LargePrintFile::path();
    const auto pages = vm::viewer::PageModel::load(path);
    // Not into /dev/null, where grep stops at the first match.
    const std::string grep = std::string("grep -c ") + (matchCase ? "" : "-i ") + "REGISTER '" + path.string() + "' > '"
        + (root.folder / "count").string() + "'";
    secondsOf(grep);
    double grepSeconds = 0;
    double searchSeconds = 0;
    int64_t matches = 0;
    for (auto _ : state) {
        grepSeconds += secondsOf(grep);
        const auto start = std::chrono::steady_clock::now();
        vm::viewer::ReportSearch search(pages, u"REGISTER", matchCase);
        search.countSome(pages.bytes().size());
        const double seconds = secondsSince(start);
        matches = search.total();
        searchSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["GB_per_s"] = static_cast<double>(pages.bytes().size()) * runs / searchSeconds / 1e9;
    state.counters["grep_ms"] = 1000 * grepSeconds / runs;
    state.counters["ratio_to_grep"] = searchSeconds / grepSeconds;
}
BENCHMARK(BM_FindInLargeReport)
    ->ArgName("match_case")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
