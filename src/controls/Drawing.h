#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A control's drawing as a list of primitive calls, painted in order by whatever
// presents the control. Coordinates are pixels of the control's client area; colours
// are 24-bit red + 256 x green + 65536 x blue.
namespace vm::controls {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;  // exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct FontSpec {
    std::u16string name;
    double size = 8.25;  // points
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

/// Text placement in a rectangle, numbered as the platform's text drawing numbers it.
namespace textflag {
inline constexpr uint32_t Left = 0x0;
inline constexpr uint32_t Top = 0x0;
inline constexpr uint32_t Center = 0x1;
inline constexpr uint32_t Right = 0x2;
inline constexpr uint32_t VCenter = 0x4;
inline constexpr uint32_t Bottom = 0x8;
inline constexpr uint32_t WordBreak = 0x10;
inline constexpr uint32_t SingleLine = 0x20;
}  // namespace textflag

/// The whole rectangle filled with one colour.
struct FillCall {
    PixelRect rect;
    int32_t colour = 0;
    bool operator==(const FillCall&) const = default;
};

/// A one-pixel line from (x1, y1) up to, not including, (x2, y2).
struct LineCall {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int32_t colour = 0;
    bool operator==(const LineCall&) const = default;
};

/// Text placed in `rect` by `flags` (textflag), clipped to it.
struct TextCall {
    PixelRect rect;
    std::u16string text;
    uint32_t flags = 0;
    int32_t colour = 0;
    FontSpec font;
    bool operator==(const TextCall&) const = default;
};

using DrawCall = std::variant<FillCall, LineCall, TextCall>;
using Drawing = std::vector<DrawCall>;

/// Measures text as the drawing surface would lay it out.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// The height in pixels of `text` word-wrapped into `widthPx`.
    virtual int wrappedHeight(std::u16string_view text, const FontSpec& font, int widthPx) const = 0;
};

/// Metrics without a display: a line is 1.2 em high (at 96 dpi), a character half an em
/// wide, and lines break at blanks (a word wider than the line stays whole).
class EstimatedTextMetrics final : public TextMetrics {
public:
    int wrappedHeight(std::u16string_view text, const FontSpec& font, int widthPx) const override;
};

}  // namespace vm::controls
