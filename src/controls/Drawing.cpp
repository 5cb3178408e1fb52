#include "controls/Drawing.h"

#include <algorithm>
#include <cmath>

namespace vm::controls {

int EstimatedTextMetrics::wrappedHeight(std::u16string_view text, const FontSpec& font, int widthPx) const
{
    const double em = font.size * 96.0 / 72.0;
    const int lineHeight = static_cast<int>(std::lround(em * 1.2));
    const auto charsPerLine = static_cast<size_t>(std::max(1.0, std::floor(widthPx / (em / 2))));
    int lines = 1;
    size_t used = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const size_t word = end - start;
        if (used > 0 && used + 1 + word > charsPerLine) {
            ++lines;
            used = word;
        } else {
            used += (used > 0 ? 1 : 0) + word;
        }
        start = end + 1;
    }
    return lines * lineHeight;
}

}  // namespace vm::controls
