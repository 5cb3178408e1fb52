#pragma once

// What the benchmarks share: temporary folders, clocks, memory readings and print files.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "util/ControlCodes.h"

namespace vm::bench {

namespace stdfs = std::filesystem;

// A benchmark's size: `full`, or a thousandth of it (at least 1) when VM003_BENCH_TINY is
// set, as CI runs every benchmark once only to see that it still builds and runs.
inline size_t scaled(size_t full)
{
    const char* tiny = std::getenv("VM003_BENCH_TINY");
    return tiny && *tiny ? std::max<size_t>(full / 1000, 1) : full;
}

// A fresh folder "<temporary folder>/<prefix>XXXXXX"; the caller removes it.
inline stdfs::path makeTempFolder(const std::string& prefix)
{
    std::string pattern = (stdfs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's peak resident memory so far, in KiB.
inline long peakRssKiB()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident memory from /proc/self/status: "VmRSS" now, "VmHWM" the peak since the last
// resetPeakResident(). Bytes; 0 when the kernel does not say.
inline int64_t residentBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0)
            return std::atoll(line.c_str() + key.size() + 1) * 1024;
    }
    return 0;
}

// Writing 5 to clear_refs starts the peak (VmHWM) again from the current size, so that
// the peak of one step is measured apart from the plain read before it.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline std::string toBytes(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// One printed page: 66 lines of up to 80 columns with 40 control-code pairs of every kind.
inline std::string typicalPage(int pageNumber)
{
    const vm::util::DOSEFONTcHR codes;
    const std::string bon = toBytes(codes.Bon), boff = toBytes(codes.Boff), con = toBytes(codes.Con),
                      coff = toBytes(codes.Coff), bbon = toBytes(codes.BBon), bboff = toBytes(codes.BBoff),
                      ulon = toBytes(codes.UnLOn), uloff = toBytes(codes.UnLoff), c96 = toBytes(codes.C96),
                      c80 = toBytes(codes.C80);
    std::string page = bbon + "SALES REGISTER" + bboff + "   Page " + std::to_string(pageNumber) + "\r\n";
    // The title and 39 lines carry one pair each: 40 pairs.
    for (int line = 1; line < 66; ++line) {
        std::string text = std::to_string(1000 + line) + "  Customer name " + std::to_string(line) + "  ";
        switch (line < 40 ? line % 6 : -1) {
        case 0: text += bon + "Total 1,234.56" + boff; break;
        case 1: text += con + "condensed remark text" + coff; break;
        case 2: text += ulon + "underlined" + uloff; break;
        case 3: text += bon + "Grand total" + boff; break;
        case 4: text += c96 + "twelve cpi" + c80; break;
        case 5: text += bbon + "DOUBLE" + bboff; break;
        default: text += "plain amount 9,876.00"; break;
        }
        page += text + "\r\n";
    }
    return page;
}

// The 200 MB print file of 60 000 pages, written once per run and removed at exit.
class LargePrintFile {
public:
    static inline const int pages = static_cast<int>(scaled(60000));
    static inline const size_t bytes = scaled(200U << 20);

    static const stdfs::path& path()
    {
        static const LargePrintFile file;
        return file.m_path;
    }

private:
    LargePrintFile()
    {
        m_folder = makeTempFolder("vm003-bench-");
        m_path = m_folder / "large.prn";
        std::ofstream out(m_path, std::ios::binary);
        const size_t pageSize = bytes / pages;
        for (int i = 1; i <= pages; ++i) {
            std::string page = typicalPage(i);
            page.resize(pageSize - 1, ' ');
            page += '\f';
            out << page;
        }
    }
    ~LargePrintFile() { stdfs::remove_all(m_folder); }

    stdfs::path m_folder;
    stdfs::path m_path;
};

}  // namespace vm::bench
