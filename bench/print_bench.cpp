#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"

#include "automation/Text.h"
#include "platform/spool/SpoolDirectoryPrinter.h"
#include "print/PrintFile.h"

namespace {

using vm::bench::secondsSince;

namespace stdfs = std::filesystem;

// A 100 MB print file of 80-column lines with a form feed every 66 lines, and a spool
// directory with one printer beside it; written once per run and removed at exit.
class PrintBenchFiles {
public:
    static inline const size_t bytes = vm::bench::scaled(100U << 20);

    static const PrintBenchFiles& get()
    {
        static const PrintBenchFiles files;
        return files;
    }
    ~PrintBenchFiles()
    {
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }

    stdfs::path printFile;
    stdfs::path spool;
    stdfs::path printer;

private:
    PrintBenchFiles()
    {
        m_folder = vm::bench::makeTempFolder("vm003-print-bench-");
        printFile = m_folder / "large.prn";
        spool = m_folder / "spool";
        printer = spool / "Bench";
        stdfs::create_directories(printer);
        std::ofstream out(printFile, std::ios::binary);
        size_t written = 0;
        for (int line = 1; written < bytes; ++line) {
            std::string text = std::to_string(100000 + line) + "  \x1B\x45" + "Customer " + std::to_string(line % 977)
                + "\x1B\x46  amount 12,345.67";
            text.resize(78, ' ');
            text += line % 66 == 0 ? "\f\r\n" : "\r\n";
            out << text;
            written += text.size();
        }
    }

    stdfs::path m_folder;
};

// The copy the job is measured against: `cat` of the file into the same printer
// folder, then `sync` of the copy, as the spool job's file is synced.
bool catFile(const stdfs::path& from, const stdfs::path& to)
{
    const std::string command = "cat '" + from.string() + "' > '" + to.string() + "' && sync '" + to.string() + "'";
    return std::system(command.c_str()) == 0;
}

void removeJobs(const stdfs::path& folder)
{
    for (const auto& entry : stdfs::directory_iterator(folder))
        stdfs::remove(entry.path());
}

void BM_PrintFile100MB(benchmark::State& state)
{
    const auto& files = PrintBenchFiles::get();
    const std::u16string path = vm::automation::fromUtf8(files.printFile.string());
    double jobSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        vm::platform::spool::SpoolDirectoryPrinter printer(vm::automation::fromUtf8(files.spool.string()));
        const vm::print::PrintContext context { vm::settings::Edition::Current, nullptr, nullptr, &printer };
        int16_t counter = 0;
        uint8_t tear = 0, tearIn = 0, tearOut = 0;
        auto start = std::chrono::steady_clock::now();
        const bool printed = vm::print::PrintFile(path, u"Bench", u"", counter, 6, /*paperHeight=*/12, /*draft=*/true,
            /*condensed=*/1, /*semiCondensed=*/0, /*copies=*/1,
            /*minusOneLine=*/0, tear, tearIn, tearOut, context);
        const double job = secondsSince(start);
        if (!printed) {
            state.SkipWithError("PrintFile failed");
            break;
        }
        start = std::chrono::steady_clock::now();
        if (!catFile(files.printFile, files.printer / "copy.prn")) {
            state.SkipWithError("cat or sync failed");
            break;
        }
        const double copy = secondsSince(start);
        removeJobs(files.printer);
        jobSeconds += job;
        copySeconds += copy;
        state.SetIterationTime(job);
    }
    state.counters["cat_ms"] = 1000 * copySeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_cat"] = jobSeconds / copySeconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PrintBenchFiles::bytes));
}
BENCHMARK(BM_PrintFile100MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
