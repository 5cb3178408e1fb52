// The printer engine alone: printer data read and laid out as pages, no painting.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchFiles.h"
#include "escp/Interpreter.h"

namespace {

using namespace vm;

// About 1,000 forms of a ledger in 4 MB: a bold heading and 52 lines of entries each.
std::string ledger(size_t forms)
{
    std::string data = "\x1B@";
    for (size_t form = 0; form < forms; ++form) {
        data += "\x1B"
                "E"
                "LEDGER ACCOUNT "
            + std::to_string(form + 1)
            + "\x1B"
              "F\r\n";
        for (int line = 1; line <= 52; ++line) {
            data += std::to_string(line) + "  12-04-2024  Ledger entry number " + std::to_string(form * 52 + line)
                + "      1,234.56 Dr  \x0F"
                  "condensed note"
                  "\x12\r\n";
        }
        data += "\f";
    }
    return data;
}

void BM_InterpretLedger(benchmark::State& state)
{
    const std::string data = ledger(bench::scaled(1000));
    size_t pages = 0;
    for (auto _ : state) {
        escp::Interpreter interpreter({}, [&](escp::Page&& page) {
            benchmark::DoNotOptimize(page.runs.data());
            ++pages;
        });
        interpreter.feed(data);
        interpreter.finish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InterpretLedger)->Unit(benchmark::kMillisecond);

}  // namespace
