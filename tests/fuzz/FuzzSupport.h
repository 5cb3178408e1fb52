#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: a private folder for the files they write, and the
// splitting of one input into the pieces a target needs.
namespace vm::fuzz {

/// A folder of this process, made before the first input and removed at exit. It is the
/// component's root (VM003_ROOT) and temporary folder (TMPDIR), and holds an empty spool
/// folder (VM003_SPOOL_DIR): whatever a target reaches, nothing goes to a real printer,
/// the user's settings or a file outside it.
const std::filesystem::path& scratchFolder();

/// Writes `bytes` to the file `name` in the scratch folder and returns its path.
std::filesystem::path writeScratchFile(std::string_view name, std::string_view bytes);

/// The text up to the first LF and the text after it; all and nothing when there is none.
struct Split {
    std::string_view head;
    std::string_view rest;
};
Split splitAtLineFeed(std::string_view bytes);

/// The lines of `bytes` cut at LF, the LF dropped; a last piece without LF is a line.
std::vector<std::string_view> linesOf(std::string_view bytes);

/// The lines of a print file as the platform's sequential input reads them: cut at CR
/// or CR LF, a lone LF staying in the line; no empty line after a final line end.
std::vector<std::string_view> printFileLines(std::string_view bytes);

/// Reports a broken property of the code under test and aborts, so that libFuzzer keeps
/// the input as a crash.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

/// The input as a byte string.
inline std::string_view bytesOf(const uint8_t* data, size_t size)
{
    return { reinterpret_cast<const char*>(data), size };
}

}  // namespace vm::fuzz
