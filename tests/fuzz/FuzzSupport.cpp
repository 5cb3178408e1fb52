#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace vm::fuzz {

namespace {

void removeScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
}

std::filesystem::path makeScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vm003-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "spool");
    std::filesystem::create_directories(folder / "tmp");
    ::setenv("VM003_ROOT", folder.c_str(), 1);
    ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    ::setenv("VM003_SPOOL_DIR", (folder / "spool").c_str(), 1);
    return folder;
}

}  // namespace

const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        auto made = makeScratchFolder();
        std::atexit(removeScratchFolder);
        return made;
    }();
    return folder;
}

std::filesystem::path writeScratchFile(std::string_view name, std::string_view bytes)
{
    const auto path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

Split splitAtLineFeed(std::string_view bytes)
{
    const size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos)
        return { bytes, {} };
    return { bytes.substr(0, lf), bytes.substr(lf + 1) };
}

std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const auto [line, rest] = splitAtLineFeed(bytes);
        lines.push_back(line);
        bytes = rest;
    }
    return lines;
}

std::vector<std::string_view> printFileLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t cr = bytes.find('\r');
        if (cr == std::string_view::npos) {
            lines.push_back(bytes);
            break;
        }
        lines.push_back(bytes.substr(0, cr));
        bytes.remove_prefix(cr + 1);
        if (!bytes.empty() && bytes.front() == '\n')
            bytes.remove_prefix(1);
    }
    return lines;
}

void fail(std::string_view what, std::string_view detail)
{
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace vm::fuzz

// libFuzzer calls this once before the first input: the folder and its environment
// must be in place before the component reads its root or spool folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vm::fuzz::scratchFolder();
    return 0;
}
