#include <benchmark/benchmark.h>

#include "util/NumberWords.h"

namespace {

// Amounts that exercise every group: crore, lakh, thousand, hundred and paise.
void BM_NumToText(benchmark::State& state)
{
    const double amounts[] = { 1, 21.5, 1234.56, 100000, 10050000, 999999999, 45678912.34 };
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vm::util::NumToText(amounts[i]));
        i = (i + 1) % std::size(amounts);
    }
}
BENCHMARK(BM_NumToText);

}  // namespace
