#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"

#include "platform/store/IniFile.h"

namespace {

namespace stdfs = std::filesystem;
using vm::platform::store::ReadIniValue;
using vm::platform::store::WriteIniValue;

constexpr std::u16string_view iniPath = u"c:\\temp1\\bench.ini";

// A settings file of about `bytes` bytes under a fresh root: a long filler section and
// the viewer's section as the last one, so that finding its key reads the whole file.
class SettingsFile {
public:
    explicit SettingsFile(size_t bytes)
    {
        m_root = vm::bench::makeTempFolder("vm003-bench-");
        ::setenv("VM003_ROOT", m_root.c_str(), 1);
        stdfs::create_directories(m_root / "c" / "temp1");
        std::string text = "[Fill]\r\n";
        for (int i = 0; text.size() < bytes; ++i)
            text += "Key" + std::to_string(i) + "=some filler value of a settings line\r\n";
        text += "[ReportView]\r\nBold=255\r\n";
        std::ofstream(m_root / "c" / "temp1" / "bench.ini", std::ios::binary) << text;
    }

    ~SettingsFile()
    {
        ::unsetenv("VM003_ROOT");
        stdfs::remove_all(m_root);
    }

private:
    stdfs::path m_root;
};

void BM_ReadIniValueAtEnd(benchmark::State& state)
{
    const SettingsFile file(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadIniValue(iniPath, u"ReportView", u"Bold", u"128"));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadIniValueAtEnd)->RangeMultiplier(4)->Range(64 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_WriteIniValue1MiB(benchmark::State& state)
{
    const SettingsFile file(1 << 20);
    bool flip = false;
    for (auto _ : state) {
        WriteIniValue(iniPath, u"ReportView", u"Bold", flip ? u"255" : u"128");
        flip = !flip;
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(BM_WriteIniValue1MiB);

}  // namespace
