#pragma once

#include <cstdint>
#include <string>

#include <QImage>

#include "richtext/RichText.h"

namespace vm::frontend::qt::test {

constexpr int dotsPerMeterAt96Dpi = 3780;

/// A white image at 96 dpi, so that 1 point is 4/3 pixels.
inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(dotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(dotsPerMeterAt96Dpi);
    image.fill(Qt::white);
    return image;
}

/// Gives units start .. start + length − 1 of `text` a format, as the rendering passes do.
inline void style(richtext::RichText& text, int32_t start, int32_t length, int32_t color, bool bold, double size)
{
    text.setSelStart(start);
    text.setSelLength(length);
    text.setSelColor(color);
    text.setSelBold(bold);
    text.setSelFontSize(size);
    text.setSelStart(0);
}

}  // namespace vm::frontend::qt::test
