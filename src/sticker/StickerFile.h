#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "sticker/StickerLayout.h"

namespace vm::sticker {

/// Receives the print file's text in the order it is written, one line (with its CR LF)
/// at a time; one UTF-16 unit stands for one byte of the file.
using LineSink = std::function<void(std::u16string_view line)>;

/// Lays out the stickers: in condensed style the condensed-on code opens the first
/// line; then for each row the first `fieldCount` text lines, each fitted to the field
/// length and repeated `across` times with the gap after every copy; between two rows
/// the spacer pairs and one more line end; last the condensed-off code (condensed
/// style only) and a form feed on a line of their own.
void writeStickerText(const StickerLayout& layout, const LineSink& sink);

/// The whole print file as bytes in the system code page.
std::string stickerFileBytes(const StickerLayout& layout);

/// Writes the print file as a new file at `path`, readable by its owner only; the folder
/// must exist. An existing file or link of that name is never opened or followed (58,
/// "File already exists"); a write that fails (a full disk) removes the part written.
/// File-system failures are raised as AutomationError.
void writeStickerFile(const std::filesystem::path& path, const StickerLayout& layout);

}  // namespace vm::sticker
