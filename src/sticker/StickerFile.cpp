#include "sticker/StickerFile.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "util/ControlCodes.h"
#include "util/TextColumns.h"

namespace vm::sticker {

namespace {

constexpr std::u16string_view LineEnd = u"\r\n";
constexpr char16_t FormFeed = u'\f';

} // namespace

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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        platform::fs::raiseFor(std::error_code(errno ? errno : EACCES, std::generic_category()), path);
    // Lines go out as they are made: a large sheet never sits in memory whole.
    writeStickerText(layout, [&](std::u16string_view line) {
        const std::string bytes = codePage.encode(line);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            platform::fs::raiseFor(std::error_code(errno ? errno : EIO, std::generic_category()), path);
    });
    file.close();
    if (!file)
        platform::fs::raiseFor(std::error_code(errno ? errno : EIO, std::generic_category()), path);
}

} // namespace vm::sticker
