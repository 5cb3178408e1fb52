#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "viewer/CharFormat.h"
#include "viewer/RichText.h"

class QPaintDevice;

namespace vm::platform::qt {

/// The geometry of a RichText laid out for one paint device: where each line and each
/// character lies, in that device's pixels. Point sizes become pixels through the
/// device's logicalDpiY. The layout is a snapshot: it keeps its own copy of the text
/// and formats and does not follow later changes of the model.
///
/// Layout rules, shared by screen and paper:
/// - the font is the model's fontName() ("Courier New", drawn as Liberation Mono), each
///   run in its own point size, bold and underline;
/// - lines end at CR LF, a lone CR or a lone LF and never wrap; after a final line end
///   there is one more, empty line, as in RichText::lineFromChar;
/// - control characters (C0 including form feed and tab, DEL, C1) take no width and are
///   drawn as nothing, but still count as positions;
/// - a line is as tall as the largest font among its characters and its line end (the
///   default format for an empty last line); all lines share the left edge x = 0 and the
///   first line's top is y = 0.
///
/// Positions are 0-based UTF-16 units of the model's text.
class RichTextLayout {
public:
    struct Line {
        int32_t start = 0;        ///< first unit of the line
        int32_t length = 0;       ///< units before the line end
        int32_t breakLength = 0;  ///< 2 for CR LF, 1 for CR or LF, 0 on the last line
        double top = 0;           ///< pixels
        double ascent = 0;        ///< pixels from top to the baseline
        double height = 0;        ///< pixels
        double width = 0;         ///< pixels
    };

    /// A stretch of one line with one format and no control characters: what one
    /// drawText call paints. `x` and `width` in pixels from the left edge.
    struct Segment {
        int32_t start = 0;
        int32_t length = 0;
        double x = 0;
        double width = 0;
        const QFont* font = nullptr;
        viewer::CharFormat format;
    };

    RichTextLayout(const viewer::RichText& text, const QPaintDevice& device);

    const std::u16string& text() const { return m_text; }
    /// Never empty: an empty text has one empty line.
    const std::vector<Line>& lines() const { return m_lines; }
    /// Width of the widest line by the sum of all line heights, in pixels.
    QSizeF size() const { return m_size; }

    /// The line holding position `pos` (clamped to the text); a position inside a CR LF
    /// or at a line end belongs to the line that the end closes.
    int lineOf(int32_t pos) const;
    /// The line under `y` (pixels), clamped to the first and the last line.
    int lineAtY(double y) const;
    /// Pixels from the left edge to the left of position `pos` on its line.
    double xOf(int32_t pos) const;
    /// Hit test: the position whose left edge is nearest to `point` (pixels) on the line
    /// under it; never inside a CR LF or a surrogate pair, never after a line end.
    int32_t positionAt(QPointF point) const;
    /// The caret before position `pos`: 1 pixel wide, as tall as its line.
    QRectF caretRect(int32_t pos) const;

    /// The position one step before or after `pos`: a CR LF and a surrogate pair are
    /// one step. Clamped to 0 .. length.
    int32_t previousPosition(int32_t pos) const;
    int32_t nextPosition(int32_t pos) const;

    /// Calls `visit` for each segment of line `line` from left to right.
    void forEachSegment(int line, const std::function<void(const Segment&)>& visit) const;

private:
    struct Font {
        viewer::CharFormat key;  // colour unused: fonts are shared by colour
        QFont font;
        QFontMetricsF metrics;
    };

    int fontFor(const viewer::CharFormat& format, const QPaintDevice& device);
    int runAt(int32_t pos) const;
    double advance(int32_t pos, const QFontMetricsF& metrics) const;
    void measure(Line& line) const;

    std::u16string m_text;
    std::vector<viewer::Run> m_runs;
    std::vector<int> m_runFonts;  // index into m_fonts, parallel to m_runs
    std::vector<Font> m_fonts;
    int m_defaultFont = 0;
    std::vector<Line> m_lines;
    QSizeF m_size;
};

}  // namespace vm::platform::qt
