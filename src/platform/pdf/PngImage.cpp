#include "platform/pdf/PngImage.h"

#include <png.h>

#include "platform/pdf/PdfError.h"

namespace vm::platform::pdf {

namespace {

constexpr int LargestSide = 20000;  // pixels: a letterhead at 1,200 dpi on A3 is under 20,000

}  // namespace

bool isPng(std::string_view bytes)
{
    return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

RgbImage readPng(const std::filesystem::path& file)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        throw PdfError("cannot read the picture " + file.string() + ": " + image.message);
    if (image.width == 0 || image.height == 0 || image.width > LargestSide || image.height > LargestSide) {
        png_image_free(&image);
        throw PdfError(
            "the picture " + file.string() + " is larger than " + std::to_string(LargestSide) + " pixels a side");
    }
    image.format = PNG_FORMAT_RGB;
    RgbImage rgb { static_cast<int>(image.width), static_cast<int>(image.height), {} };
    rgb.pixels.resize(PNG_IMAGE_SIZE(image));
    const png_color white { 255, 255, 255 };
    if (!png_image_finish_read(&image, &white, rgb.pixels.data(), 0, nullptr))
        throw PdfError("cannot read the picture " + file.string() + ": " + image.message);
    return rgb;
}

}  // namespace vm::platform::pdf
