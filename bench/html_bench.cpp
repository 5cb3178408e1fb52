#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "export/HtmlLineConverter.h"
#include "export/OutputBuffer.h"
#include "export/TextToHtml.h"
#include "platform/fs/AtomicFile.h"
#include "print/LineReader.h"

namespace {

namespace stdfs = std::filesystem;
using vm::bench::secondsSince;

// A 100 MB print file of typical pages, each ended by a form feed; written once per
// run beside the page it becomes, and removed at exit.
class HtmlBenchFiles {
public:
    static inline const size_t bytes = vm::bench::scaled(100U << 20);

    static const HtmlBenchFiles& get()
    {
        static const HtmlBenchFiles files;
        return files;
    }
    ~HtmlBenchFiles()
    {
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }

    stdfs::path printFile;
    stdfs::path htmlFile;
    size_t printBytes = 0;

private:
    HtmlBenchFiles()
    {
        m_folder = vm::bench::makeTempFolder("vm003-html-bench-");
        printFile = m_folder / "large.prn";
        htmlFile = m_folder / "large.html";
        std::ofstream out(printFile, std::ios::binary);
        for (int page = 1; printBytes < bytes; ++page) {
            const std::string text = vm::bench::typicalPage(page) + "\f";
            out << text;
            printBytes += text.size();
        }
    }

    stdfs::path m_folder;
};

// The floor the conversion is measured against: writing as many bytes as the page has
// with plain 1 MiB writes and an fsync, as the staged write does.
double plainWriteSeconds(const stdfs::path& path, size_t bytes)
{
    const std::string block(size_t { 1 } << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (size_t written = 0; written < bytes; written += block.size()) {
        if (::write(fd, block.data(), std::min(block.size(), bytes - written)) < 0)
            std::abort();
    }
    ::fsync(fd);
    ::close(fd);
    const double seconds = secondsSince(start);
    stdfs::remove(path);
    return seconds;
}

// What convertToHtml does short of its commit: the print file is read, converted and
// written, but the page is neither flushed to the disk (the fsync) nor put in place, and
// then removed. The difference to the headline time is what the fsync and the rename
// cost on this disk.
double secondsWithoutCommit(const HtmlBenchFiles& files, vm::exporters::HtmlScheme scheme)
{
    using namespace vm::exporters;
    const auto start = std::chrono::steady_clock::now();
    const HtmlLineConverter converter(scheme, HtmlColours {}, vm::util::DOSEFONTcHR {});
    vm::print::LineReader reader(files.printFile);
    vm::platform::fs::AtomicFile file(files.htmlFile.string() + ".uncommitted");
    OutputBuffer out(size_t { 1 } << 20, &file);
    out.append(converter.head());
    while (const auto line = reader.next()) {
        converter.append(*line, out);
        out.append("<br>\r\n");
    }
    out.append(HtmlLineConverter::tail());
    out.flush();
    // Measured before the file is removed.
    const double seconds = secondsSince(start);
    return seconds;
}

void convert(benchmark::State& state, vm::exporters::HtmlScheme scheme)
{
    const auto& files = HtmlBenchFiles::get();
    double convertSeconds = 0;
    double writeSeconds = 0;
    double uncommittedSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vm::exporters::convertToHtml(
            files.printFile, files.htmlFile, scheme, vm::exporters::HtmlColours {}, vm::util::DOSEFONTcHR {});
        const double seconds = secondsSince(start);
        convertSeconds += seconds;
        writeSeconds += plainWriteSeconds(files.htmlFile.string() + ".plain", stdfs::file_size(files.htmlFile));
        uncommittedSeconds += secondsWithoutCommit(files, scheme);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.printBytes));
    state.counters["html_MB"] = static_cast<double>(stdfs::file_size(files.htmlFile)) / (1 << 20);
    state.counters["write_ms"] = 1000 * writeSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_write"] = convertSeconds / writeSeconds;
    state.counters["no_fsync_MB_per_s"]
        = static_cast<double>(state.iterations() * files.printBytes) / (1 << 20) / uncommittedSeconds;
}

void BM_HtmlPlain100MB(benchmark::State& state)
{
    convert(state, vm::exporters::HtmlScheme::Plain);
}
BENCHMARK(BM_HtmlPlain100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HtmlPage100MB(benchmark::State& state)
{
    convert(state, vm::exporters::HtmlScheme::Page);
}
BENCHMARK(BM_HtmlPage100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Converts `line` as often as the benchmark asks, reporting bytes per second.
void convertLine(benchmark::State& state, const std::string& line)
{
    const vm::exporters::HtmlLineConverter converter(
        vm::exporters::HtmlScheme::Plain, vm::exporters::HtmlColours {}, vm::util::DOSEFONTcHR {});
    std::string out;
    for (auto _ : state) {
        out.clear();
        converter.append(line, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}

// Runs of hidden codes (underline on and off, nothing between) once cost time growing
// with the square of their length: 4.8 MB took a minute. The fit should say N, and the
// time per byte stay near that of a line of plain text.
void BM_HtmlRunOfHiddenCodes(benchmark::State& state)
{
    const auto bytes = static_cast<size_t>(state.range(0));
    std::string line;
    while (line.size() < bytes)
        line += (line.size() / 3) % 2 == 0 ? "\x1b-1" : "\x1b-0";
    convertLine(state, line);
    state.SetComplexityN(static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_HtmlRunOfHiddenCodes)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity();

void BM_HtmlLineOfPlainText(benchmark::State& state)
{
    convertLine(state, std::string(static_cast<size_t>(state.range(0)), 'x'));
}
BENCHMARK(BM_HtmlLineOfPlainText)->Arg(1 << 22);

}  // namespace
