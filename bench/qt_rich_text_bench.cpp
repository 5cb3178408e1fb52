// The report window's rich-text view on a display (run under Xvfb: bench/run-qt-bench.sh):
// a 100 MB print file that is one line against one of typical pages, and the page search
// marking thousands of matches.
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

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

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vm::bench::secondsSince;

const size_t fileBytes = vm::bench::scaled(100U << 20);

// The two 100 MB print files, written once per run and removed at exit.
class ViewFiles {
public:
    static const ViewFiles& get()
    {
        static const ViewFiles files;
        return files;
    }
    stdfs::path oneLine;
    stdfs::path pages;

private:
    ViewFiles()
        : m_folder(vm::bench::makeTempFolder("vm003-qt-bench-"))
    {
        oneLine = m_folder / "one-line.prn";
        {
            std::ofstream out(oneLine, std::ios::binary);
            const std::string chunk = "1001  Customer name  Total 1,234.56  plain amount 9,876.00   ";
            for (size_t written = 0; written < fileBytes; written += chunk.size())
                out << chunk;
        }
        pages = m_folder / "pages.prn";
        std::ofstream out(pages, std::ios::binary);
        for (int page = 1; static_cast<size_t>(out.tellp()) < fileBytes; ++page)
            out << vm::bench::typicalPage(page) << '\f';
    }
    ~ViewFiles() { stdfs::remove_all(m_folder); }

    stdfs::path m_folder;
};

// Resident memory from /proc/self/status ("VmHWM": the peak since resetPeakResident()).
int64_t residentBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0)
            return std::atoll(line.c_str() + key.size() + 1) * 1024;
    }
    return 0;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void closeAll()
{
    auto& application = vm::forms::Application::current();
    while (!application.forms().empty())
        application.forms().front().form->unload();
    application.collect();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

vm::frontend::qt::FormWindow* presented(const vm::forms::Form& form)
{
    return dynamic_cast<vm::frontend::qt::FormWindow*>(form.observer());
}

std::shared_ptr<vm::viewer::FrmReport> open(const stdfs::path& file)
{
    vm::platform::fs::ensureFolder(vm::platform::fs::mapPath(u"C:\\Temp1"));
    vm::state::moduleState().ReportPath = vm::automation::fromUtf8(file.string());
    vm::state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
    auto window = vm::viewer::FrmReport::create(
        vm::settings::Edition::Current, vm::viewer::requestWithHostOptions(vm::state::moduleState().ReportPath));
    window->show();
    return window;
}

std::shared_ptr<vm::viewer::FrmReport> openPresented(const stdfs::path& file)
{
    vm::frontend::qt::installDesktop();
    auto window = open(file);
    if (QWidget* shown = presented(*window)) {
        (void)QTest::qWaitForWindowExposed(shown);
        shown->repaint();
    }
    vm::frontend::qt::processPendingEvents();
    return window;
}

struct Cost {
    double seconds = 0;
    int64_t peakGrowth = 0;
};

template <typename Open> Cost measure(Open&& openWindow)
{
    const int64_t before = residentBytes("VmRSS");
    resetPeakResident();
    const auto start = Clock::now();
    auto window = openWindow();
    const Cost cost { secondsSince(start), residentBytes("VmHWM") - before };
    window.reset();
    closeAll();
    return cost;
}

// Opening the window on the file until it is painted: range 0 the one-line file, 1 the file
// of typical pages. Each iteration opens it twice, as a model alone and presented on the
// display: `extra_s` and `extra_memory_to_file_size` are what presenting it adds (the
// peak resident memory divided by the file's size); `memory_to_file_size` is the whole.
void BM_OpenHundredMegabytesOnScreen(benchmark::State& state)
{
    const ViewFiles& files = ViewFiles::get();
    const stdfs::path& file = state.range(0) == 0 ? files.oneLine : files.pages;
    Cost headless;
    Cost onScreen;
    for (auto _ : state) {
        vm::forms::Application::current().setShowHook(nullptr);
        const Cost alone = measure([&] { return open(file); });
        const Cost shown = measure([&] { return openPresented(file); });
        state.SetIterationTime(shown.seconds);
        headless.seconds += alone.seconds;
        onScreen.seconds += shown.seconds;
        headless.peakGrowth = std::max(headless.peakGrowth, alone.peakGrowth);
        onScreen.peakGrowth = std::max(onScreen.peakGrowth, shown.peakGrowth);
    }
    const auto n = static_cast<double>(state.iterations());
    const auto size = static_cast<double>(stdfs::file_size(file));
    state.counters["headless_s"] = headless.seconds / n;
    state.counters["extra_s"] = (onScreen.seconds - headless.seconds) / n;
    state.counters["memory_to_file_size"] = static_cast<double>(onScreen.peakGrowth) / size;
    state.counters["extra_memory_to_file_size"] = static_cast<double>(onScreen.peakGrowth - headless.peakGrowth) / size;
    state.SetLabel(state.range(0) == 0 ? "one line" : "typical pages");
}
BENCHMARK(BM_OpenHundredMegabytesOnScreen)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The search box marking every "total" of a page holding `range(0)` of them.
void BM_SearchManyMatchesOnScreen(benchmark::State& state)
{
    const auto matches = static_cast<int>(state.range(0));
    const stdfs::path file = vm::bench::makeTempFolder("vm003-qt-search-") / "matches.prn";
    {
        std::ofstream out(file, std::ios::binary);
        for (int line = 0; line < matches / 4; ++line)
            out << "total 1, total 2, total 3, total 4\r\n";
    }
    for (auto _ : state) {
        auto window = openPresented(file);
        auto* box = static_cast<QLineEdit*>(presented(*window)->widgetOf(window->control(u"Text4")));
        box->setFocus();
        QTest::keyClicks(box, "total");
        const auto start = Clock::now();
        QTest::keyClick(box, Qt::Key_Return);
        presented(*window)->repaint();
        state.SetIterationTime(secondsSince(start));
        window.reset();
        closeAll();
    }
    stdfs::remove_all(file.parent_path());
}
BENCHMARK(BM_SearchManyMatchesOnScreen)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
