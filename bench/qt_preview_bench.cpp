// The report window on a real display (run under Xvfb: bench/run-qt-bench.sh): opening
// the 60 000-page print file with its window presented, against the headless load of
// the same window, and paging with the window repainting.
#include <QApplication>
#include <QTest>
#include <chrono>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "state/ModuleState.h"
#include "viewer/FrmReport.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void closeAll()
{
    auto& application = vm::forms::Application::current();
    while (!application.forms().empty())
        application.forms().front().form->unload();
    // Closed windows delete themselves later; let that happen before the next window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    application.collect();
}

std::shared_ptr<vm::viewer::FrmReport> openReport()
{
    // The folder of the settings file, as creating the class makes it.
    vm::platform::fs::ensureFolder(vm::platform::fs::mapPath(u"C:\\Temp1"));
    vm::state::moduleState().ReportPath = vm::automation::fromUtf8(vm::bench::LargePrintFile::path().string());
    vm::state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
    auto window = vm::viewer::FrmReport::create(
        vm::settings::Edition::Current, vm::viewer::requestWithHostOptions(vm::state::moduleState().ReportPath));
    window->show();
    return window;
}

QWidget* presented(const vm::forms::Form& form)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<vm::frontend::qt::FormWindow*>(widget); window && &window->form() == &form)
            return widget;
    }
    return nullptr;
}

// Each iteration loads the window twice: as a model alone, and presented on the display
// until it is exposed. The extra time of the presented window is the counter to watch
// (goal: under one second).
void BM_OpenLargeReportOnScreen(benchmark::State& state)
{
    vm::bench::LargePrintFile::path();  // written before any timing
    double headless = 0;
    double onScreen = 0;
    for (auto _ : state) {
        vm::forms::Application::current().setShowHook(nullptr);
        auto start = Clock::now();
        openReport();
        headless += secondsSince(start);
        closeAll();

        vm::frontend::qt::installDesktop();
        start = Clock::now();
        auto report = openReport();
        if (QWidget* window = presented(*report))
            (void)QTest::qWaitForWindowExposed(window);
        vm::frontend::qt::processPendingEvents();
        onScreen += secondsSince(start);
        closeAll();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["headless_s"] = headless / n;
    state.counters["on_screen_s"] = onScreen / n;
    state.counters["extra_s"] = (onScreen - headless) / n;
}
BENCHMARK(BM_OpenLargeReportOnScreen)->Unit(benchmark::kMillisecond)->Iterations(2);

// One press of Next on the presented window, painted before the next press.
void BM_PageNextOnScreen(benchmark::State& state)
{
    vm::frontend::qt::installDesktop();
    auto window = openReport();
    QWidget* shown = presented(*window);
    if (shown)
        (void)QTest::qWaitForWindowExposed(shown);
    for (auto _ : state) {
        window->control(u"CmdNxt").raise(u"Click");
        if (window->CurrentPage >= window->pageCount() - 1)
            window->control(u"CmdFst").raise(u"Click");
        if (shown)
            shown->repaint();
        vm::frontend::qt::processPendingEvents();
    }
    closeAll();
}
BENCHMARK(BM_PageNextOnScreen)->Unit(benchmark::kMicrosecond);

// "Cont.." on the presented window: the whole report in the view, painted. Peak memory
// is what the step adds to the process, against the file's size.
void BM_ContinuousViewOnScreen(benchmark::State& state)
{
    vm::frontend::qt::installDesktop();
    auto window = openReport();
    QWidget* shown = presented(*window);
    if (shown)
        (void)QTest::qWaitForWindowExposed(shown);
    auto& continuous = window->control(u"Check3");
    int64_t peakGrowth = 0;
    for (auto _ : state) {
        vm::bench::resetPeakResident();
        const int64_t before = vm::bench::residentBytes("VmRSS");
        const auto start = Clock::now();
        window->click(continuous);
        vm::frontend::qt::processPendingEvents();
        if (shown)
            shown->repaint();
        state.SetIterationTime(secondsSince(start));
        peakGrowth = std::max(peakGrowth, vm::bench::residentBytes("VmHWM") - before);
        window->click(continuous);
        vm::frontend::qt::processPendingEvents();
    }
    state.counters["peak_memory_to_file_size"] = static_cast<double>(peakGrowth)
        / static_cast<double>(std::filesystem::file_size(vm::bench::LargePrintFile::path()));
    closeAll();
}
BENCHMARK(BM_ContinuousViewOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
