#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vm::platform::pdf {

/// A picture read from a PNG file: 8-bit RGB, row by row from the top, transparent parts
/// laid on white (as on paper).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::string pixels;
};

/// Throws PdfError when the file is not a PNG that can be read.
RgbImage readPng(const std::filesystem::path& file);

/// Whether the bytes start as a PNG file does.
bool isPng(std::string_view bytes);

}  // namespace vm::platform::pdf
