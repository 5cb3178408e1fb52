/*
 * Turns a sticker layout into the print file's text, and then into bytes or a new file.
 * writeStickerText builds the lines and hands each one to a sink. stickerFileBytes collects them
 * in memory, while writeStickerFile encodes them in the system code page and writes them in 64 KiB
 * blocks through a descriptor opened for creation only. A failure after the file is created closes
 * and removes it before raising.
 */
#include "sticker/StickerFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "util/ControlCodes.h"
#include "util/TextColumns.h"

namespace vm::sticker {

namespace {

constexpr std::u16string_view LineEnd = u"\r\n";
constexpr char16_t FormFeed = u'\f';

}  // namespace

void writeStickerText(const StickerLayout& layout, const LineSink& sink)
{
    const util::DOSEFONTcHR codes;
    std::array<std::u16string, 5> stickerLines;
    for (size_t k = 0; k < stickerLines.size(); ++k)
        stickerLines[k] = util::FitLeft(layout.texts[k], layout.fieldLength);
    const std::u16string columnGap(static_cast<size_t>(layout.gap), u' ');
    std::u16string rowSpacer;
    for (int32_t i = 0; i < layout.spacerPairs; ++i)
        rowSpacer += LineEnd;

    // The condensed-on code starts only the first line, because the accumulator is cleared after
    // every line.
    std::u16string accumulator = layout.style == PrintStyle::Normal ? u"" : codes.Con;
    for (int32_t r = 1; r <= layout.rows; ++r) {
        for (size_t line = 0; line < layout.fieldCount && line < stickerLines.size(); ++line) {
            for (int across = 0; across < layout.across; ++across) {
                accumulator += stickerLines[line];
                accumulator += columnGap;
            }
            accumulator += LineEnd;
            sink(accumulator);
            accumulator.clear();
        }
        // There is no spacer after the last row. With 3 spacer pairs, each spacer is 4 line ends.
        if (r != layout.rows)
            sink(rowSpacer + std::u16string(LineEnd));
    }
    std::u16string endLine = layout.style == PrintStyle::Normal ? u"" : codes.Coff;
    endLine += FormFeed;
    endLine += LineEnd;
    sink(endLine);
}

std::string stickerFileBytes(const StickerLayout& layout)
{
    const auto& codePage = platform::fs::systemCodePage();
    std::string bytes;
    writeStickerText(layout, [&](std::u16string_view line) { bytes += codePage.encode(line); });
    return bytes;
}

void writeStickerFile(const std::filesystem::path& path, const StickerLayout& layout)
{
    const auto& codePage = platform::fs::systemCodePage();
    // The folder is shared: a name planted there as a link must not be followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        platform::fs::raiseFor(std::error_code(errno, std::generic_category()), path);
    auto failed = [&](int error) {
        ::close(fd);
        ::unlink(path.c_str());
        platform::fs::raiseFor(std::error_code(error, std::generic_category()), path);
    };
    // Lines go out in blocks as they are made: a large sheet never sits in memory whole.
    constexpr size_t BlockBytes = size_t { 1 } << 16;
    std::string block;
    auto flush = [&] {
        for (std::string_view rest = block; !rest.empty();) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            // A write interrupted by a signal is retried, and a short write loops on the bytes
            // that remain.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed(errno);
            rest.remove_prefix(static_cast<size_t>(n));
        }
        block.clear();
    };
    writeStickerText(layout, [&](std::u16string_view line) {
        block += codePage.encode(line);
        // Lines build up until the block reaches 65536 bytes, so a block can pass that size by up
        // to one line.
        if (block.size() >= BlockBytes)
            flush();
    });
    // Writes the bytes left after the last line, which include the form-feed line.
    flush();
    // A failing close also removes the file, since the data may not have been stored.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        platform::fs::raiseFor(std::error_code(error, std::generic_category()), path);
    }
}

}  // namespace vm::sticker
