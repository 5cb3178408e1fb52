#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>

#include "richtext/CharFormat.h"
#include "richtext/RichText.h"

class QPaintDevice;

namespace vm::frontend::qt {

/// The geometry of a RichText laid out for one paint device: where each line and each
/// character lies, in that device's pixels. Point sizes become pixels through the
/// device's logicalDpiY.
///
/// The layout is lazy: it measures a line when it is asked about it, and a long line in
/// blocks, only those up to the position asked about, so that showing a part of a large
/// text costs that part. It reads the model as it is at that moment and keeps what it
/// measured: the model must outlive it, a layout must be made anew after the text
/// changes, and after formats change invalidate() drops what was measured of them.
///
/// Layout rules, shared by screen and paper:
/// - the font is the model's fontName() ("Courier New", drawn as Liberation Mono), each
///   run in its own point size, bold and underline;
/// - lines end at CR LF, a lone CR or a lone LF and never wrap; after a final line end
///   there is one more, empty line, as in RichText::lineFromChar;
/// - control characters (C0 including form feed and tab, DEL, C1) take no width and are
///   drawn as nothing, but still count as positions;
/// - a line is as tall as the largest font among its characters and its line end (the
///   default format for an empty last line); all lines share the left edge x = 0.
///
/// Vertical positions are pixels from the top of a reference line `first` (line 0 unless
/// given), so that only the lines between it and the one asked about are measured.
/// Positions are 0-based UTF-16 units of the model's text.
class RichTextLayout {
public:
    struct Line {
        int32_t start = 0;  ///< first unit of the line
        int32_t length = 0;  ///< units before the line end
        int32_t breakLength = 0;  ///< 2 for CR LF, 1 for CR or LF, 0 on the last line
        double ascent = 0;  ///< pixels from top to the baseline
        double height = 0;  ///< pixels
        double width = 0;  ///< pixels
    };

    /// A stretch of one line with one format and no control characters: what one
    /// drawText call paints. `x` and `width` in pixels from the left edge.
    struct Segment {
        int32_t start = 0;
        int32_t length = 0;
        double x = 0;
        double width = 0;
        const QFont* font = nullptr;
        richtext::CharFormat format;
    };

    RichTextLayout(const richtext::RichText& text, const QPaintDevice& device);
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    /// The model's length and units (start .. start + count − 1), read where asked.
    int32_t length() const { return m_model.length(); }
    std::u16string units(int32_t start, int32_t count) const { return m_model.units(start, count); }
    /// At least 1: an empty text has one empty line.
    int lineCount() const { return m_lineCount; }
    /// Line `index` (0 .. lineCount() − 1), measured now if it was not yet.
    Line line(int index) const;
    /// Pixels from the top of line `first` down to the top of line `index` (negative above).
    double top(int index, int first = 0) const;
    /// The line under `y`, pixels from the top of line `first`; clamped to the text's lines.
    int lineAt(double y, int first = 0) const;
    /// The widest line measured so far, in pixels.
    double widestMeasured() const { return m_widest; }

    /// The line holding position `pos` (clamped to the text); a position inside a CR LF
    /// or at a line end belongs to the line that the end closes.
    int lineOf(int32_t pos) const;
    /// Pixels from the left edge to the left of position `pos` on its line.
    double xOf(int32_t pos) const;
    /// Hit test: the position whose left edge is nearest to `x` (pixels) on line `line`;
    /// never inside a CR LF or a surrogate pair, never after the line end.
    int32_t positionAt(int line, double x) const;
    /// The same for `point`, its y measured from the top of line `first`.
    int32_t positionAt(QPointF point, int first = 0) const { return positionAt(lineAt(point.y(), first), point.x()); }
    /// The caret before position `pos`: 1 pixel wide, as tall as its line; its y measured
    /// from the top of line `first`.
    QRectF caretRect(int32_t pos, int first = 0) const;

    /// The position one step before or after `pos`: a CR LF and a surrogate pair are
    /// one step. Clamped to 0 .. length.
    int32_t previousPosition(int32_t pos) const;
    int32_t nextPosition(int32_t pos) const;

    /// Calls `visit` for each segment of line `line` from left to right that reaches into
    /// left .. right (pixels); segments are cut to the characters that do.
    void forEachSegment(int line, const std::function<void(const Segment&)>& visit,
        double left = -std::numeric_limits<double>::infinity(),
        double right = std::numeric_limits<double>::infinity()) const;

    /// The formats of units start .. start + length − 1 changed: their lines are measured
    /// anew when next asked about.
    void invalidate(int32_t start, int32_t length);
    /// How many blocks of text (a line, or a part of a long one) were measured so far.
    int64_t blocksMeasured() const { return m_blocksMeasured; }

    /// Units of a long line measured together; shorter lines are one block.
    static constexpr int32_t blockUnits = 4096;

private:
    struct Font {
        richtext::CharFormat key;  // colour unused: fonts are shared by colour
        QFont font;
        QFontMetricsF metrics;
        std::vector<double> latinAdvances;  // units below 256, looked up once
    };
    struct Block {
        bool measured = false;
        double width = 0;
        double ascent = 0;
        double descent = 0;
    };
    struct Span {
        int32_t start = 0;
        int32_t length = 0;
        int32_t breakLength = 0;
    };

    const Font& fontFor(const richtext::CharFormat& format) const;
    double advance(int32_t pos, const Font& font) const;
    Span span(int index) const;
    int blockCount(const Span& line) const;
    const Block& block(int index, const Span& line, int number) const;
    Block measureBlock(const Span& line, int number) const;
    /// Calls `visit(pos, advance, font, format)` for every unit of from .. to − 1 until
    /// it returns false.
    template <typename Visit> void walk(int32_t from, int32_t to, Visit&& visit) const;

    const richtext::RichText& m_model;
    const QPaintDevice& m_device;
    int m_lineCount = 1;
    mutable std::deque<Font> m_fonts;  // a deque: segments point at its fonts
    mutable std::unordered_map<int, Block> m_lines;  // the one block of each short line measured
    mutable std::unordered_map<int, std::vector<Block>> m_longLines;
    mutable double m_widest = 0;
    mutable int64_t m_blocksMeasured = 0;
};

}  // namespace vm::frontend::qt
