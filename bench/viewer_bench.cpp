#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "richtext/RichText.h"
#include "util/ControlCodes.h"
#include "viewer/PageModel.h"
#include "viewer/Rendering.h"

namespace {

using vm::bench::LargePrintFile;
using vm::bench::resetPeakResident;
using vm::bench::residentBytes;
using vm::bench::secondsSince;
using vm::bench::typicalPage;
const vm::util::DOSEFONTcHR codes;

namespace stdfs = std::filesystem;
using vm::richtext::RichText;
using vm::viewer::PageModel;
using vm::viewer::RenderOptions;

std::string plainRead(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void BM_LoadLargePrintFile(benchmark::State& state)
{
    const stdfs::path& path = LargePrintFile::path();
    double plainSeconds = 0;
    double modelSeconds = 0;
    int64_t peakGrowth = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            const std::string bytes = plainRead(path);
            benchmark::DoNotOptimize(bytes.data());
        }
        plainSeconds += secondsSince(start);

        resetPeakResident();
        const int64_t residentBefore = residentBytes("VmRSS");
        start = std::chrono::steady_clock::now();
        {
            const PageModel model = PageModel::load(path);
            RichText view;
            view.setText(model.shownPageText(0));
            vm::viewer::RenderPage(view, codes, RenderOptions {});
            benchmark::DoNotOptimize(view.runs().size());
        }
        const double seconds = secondsSince(start);
        peakGrowth = std::max(peakGrowth, residentBytes("VmHWM") - residentBefore);
        modelSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["plain_read_ms"] = 1000 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_plain_read"] = modelSeconds / plainSeconds;
    state.counters["peak_memory_to_file_size"]
        = static_cast<double>(peakGrowth) / static_cast<double>(stdfs::file_size(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stdfs::file_size(path)));
}
BENCHMARK(BM_LoadLargePrintFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ShowTypicalPage(benchmark::State& state)
{
    const PageModel model = PageModel::fromBytes(typicalPage(1) + '\f');
    RichText view;
    for (auto _ : state) {
        view.setText(model.shownPageText(0));
        vm::viewer::RenderPage(view, codes, RenderOptions {});
    }
    benchmark::DoNotOptimize(view.runs().size());
}
BENCHMARK(BM_ShowTypicalPage)->Unit(benchmark::kMicrosecond);

void BM_FindAllMatches(benchmark::State& state)
{
    const size_t bytes = vm::bench::scaled(static_cast<size_t>(state.range(0)) << 20);
    std::string file;
    for (int page = 1; file.size() < bytes; ++page)
        file += typicalPage(page) + '\f';
    file.resize(bytes);
    const PageModel model = PageModel::fromBytes(std::move(file));
    RichText view;
    view.setText(model.wholeText());
    const std::u16string what = u"total";
    const auto length = static_cast<int32_t>(view.text().size());
    int64_t matches = 0;
    for (auto _ : state) {
        // As the search box does: find from i, mark the match, go on one after it.
        for (int32_t i = 0; i <= length; ++i) {
            const int32_t p = view.find(what, i, length);
            if (p == -1)
                break;
            view.setSelStart(p);
            view.setSelLength(static_cast<int32_t>(what.size()));
            view.setSelColor(255);
            view.setSelBold(true);
            ++matches;
            i = p;
        }
    }
    state.counters["matches"] = static_cast<double>(matches) / static_cast<double>(state.iterations());
    state.SetComplexityN(static_cast<int64_t>(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FindAllMatches)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
