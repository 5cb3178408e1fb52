#include "platform/qt/RichTextLayout.h"

#include <algorithm>
#include <mutex>

#include <QPaintDevice>
#include <QString>

namespace vm::platform::qt {

namespace {

constexpr char16_t cr = 13;
constexpr char16_t lf = 10;

bool isLineEnd(char16_t unit) { return unit == cr || unit == lf; }

// Print files carry printer control codes; they take no room on screen or paper.
bool isControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Liberation Mono has the metrics of Courier New, so columns line up as on the original.
void substituteFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

bool sameFont(const viewer::CharFormat& a, const viewer::CharFormat& b)
{
    return a.bold == b.bold && a.underline == b.underline && a.size == b.size;
}

}  // namespace

RichTextLayout::RichTextLayout(const viewer::RichText& model, const QPaintDevice& device)
    : m_text(model.text()), m_runs(model.runs())
{
    substituteFonts();
    m_defaultFont = fontFor(model.defaultFormat(), device);
    m_runFonts.reserve(m_runs.size());
    for (const auto& run : m_runs)
        m_runFonts.push_back(fontFor(run.format, device));

    const auto length = static_cast<int32_t>(m_text.size());
    int32_t pos = 0;
    double top = 0;
    double widest = 0;
    for (;;) {
        Line line;
        line.start = pos;
        int32_t end = pos;
        while (end < length && !isLineEnd(m_text[end]))
            ++end;
        line.length = end - pos;
        if (end < length)
            line.breakLength = (m_text[end] == cr && end + 1 < length && m_text[end + 1] == lf) ? 2 : 1;
        line.top = top;
        measure(line);
        top += line.height;
        widest = std::max(widest, line.width);
        m_lines.push_back(line);
        if (line.breakLength == 0)
            break;
        pos = end + line.breakLength;
    }
    m_size = QSizeF(widest, top);
}

int RichTextLayout::fontFor(const viewer::CharFormat& format, const QPaintDevice& device)
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (sameFont(m_fonts[i].key, format))
            return static_cast<int>(i);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(format.size);
    font.setBold(format.bold);
    font.setUnderline(format.underline);
    // Bound to the device so that points become its pixels, as QPainter will draw them.
    QFont deviceFont(font, &device);
    m_fonts.push_back(Font{format, deviceFont, QFontMetricsF(deviceFont, &device)});
    return static_cast<int>(m_fonts.size() - 1);
}

int RichTextLayout::runAt(int32_t pos) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), pos,
                                        [](int32_t p, const viewer::Run& run) { return p < run.start; });
    return static_cast<int>(after - m_runs.begin()) - 1;
}

double RichTextLayout::advance(int32_t pos, const QFontMetricsF& metrics) const
{
    const char16_t unit = m_text[pos];
    if (isControl(unit))
        return 0;
    if (isHighSurrogate(unit) && pos + 1 < static_cast<int32_t>(m_text.size()) && isLowSurrogate(m_text[pos + 1])) {
        const QChar pair[] = {QChar(unit), QChar(m_text[pos + 1])};
        return metrics.horizontalAdvance(QString(pair, 2));
    }
    if (isLowSurrogate(unit) && pos > 0 && isHighSurrogate(m_text[pos - 1]))
        return 0;
    return metrics.horizontalAdvance(QChar(unit));
}

void RichTextLayout::measure(Line& line) const
{
    double ascent = 0;
    double descent = 0;
    const auto extend = [&](const QFontMetricsF& metrics) {
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    };
    const int32_t end = line.start + line.length + line.breakLength;
    if (end == line.start)
        extend(m_fonts[m_defaultFont].metrics);
    const auto runCount = static_cast<int>(m_runs.size());
    for (int run = std::max(runAt(line.start), 0); run < runCount && m_runs[run].start < end; ++run)
        extend(m_fonts[m_runFonts[run]].metrics);
    line.ascent = ascent;
    line.height = ascent + descent;
    double width = 0;
    for (int32_t pos = line.start; pos < line.start + line.length; ++pos)
        width += advance(pos, m_fonts[m_runFonts[runAt(pos)]].metrics);
    line.width = width;
}

int RichTextLayout::lineOf(int32_t pos) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), pos,
                                        [](int32_t p, const Line& line) { return p < line.start; });
    return std::max(static_cast<int>(after - m_lines.begin()) - 1, 0);
}

int RichTextLayout::lineAtY(double y) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), y,
                                        [](double v, const Line& line) { return v < line.top; });
    return std::max(static_cast<int>(after - m_lines.begin()) - 1, 0);
}

double RichTextLayout::xOf(int32_t pos) const
{
    const Line& line = m_lines[lineOf(pos)];
    const int32_t end = std::min(pos, line.start + line.length);
    double x = 0;
    for (int32_t p = line.start; p < end; ++p)
        x += advance(p, m_fonts[m_runFonts[runAt(p)]].metrics);
    return x;
}

int32_t RichTextLayout::positionAt(QPointF point) const
{
    const Line& line = m_lines[lineAtY(point.y())];
    const int32_t end = line.start + line.length;
    double x = 0;
    for (int32_t pos = line.start; pos < end; ++pos) {
        if (isLowSurrogate(m_text[pos]) && pos > 0 && isHighSurrogate(m_text[pos - 1]))
            continue;
        const double width = advance(pos, m_fonts[m_runFonts[runAt(pos)]].metrics);
        if (point.x() < x + width / 2)
            return pos;
        x += width;
    }
    return end;
}

QRectF RichTextLayout::caretRect(int32_t pos) const
{
    const Line& line = m_lines[lineOf(pos)];
    return QRectF(xOf(pos), line.top, 1, line.height);
}

int32_t RichTextLayout::previousPosition(int32_t pos) const
{
    if (pos <= 0)
        return 0;
    const auto length = static_cast<int32_t>(m_text.size());
    pos = std::min(pos, length);
    const bool pair = pos >= 2 && ((m_text[pos - 2] == cr && m_text[pos - 1] == lf) ||
                                   (isHighSurrogate(m_text[pos - 2]) && isLowSurrogate(m_text[pos - 1])));
    return pos - (pair ? 2 : 1);
}

int32_t RichTextLayout::nextPosition(int32_t pos) const
{
    const auto length = static_cast<int32_t>(m_text.size());
    if (pos >= length)
        return length;
    pos = std::max(pos, 0);
    const bool pair = pos + 1 < length && ((m_text[pos] == cr && m_text[pos + 1] == lf) ||
                                           (isHighSurrogate(m_text[pos]) && isLowSurrogate(m_text[pos + 1])));
    return pos + (pair ? 2 : 1);
}

void RichTextLayout::forEachSegment(int lineIndex, const std::function<void(const Segment&)>& visit) const
{
    const Line& line = m_lines[lineIndex];
    const int32_t end = line.start + line.length;
    double x = 0;
    int32_t pos = line.start;
    while (pos < end) {
        const int run = runAt(pos);
        const Font& font = m_fonts[m_runFonts[run]];
        const int32_t runEnd = std::min(end, m_runs[run].start + m_runs[run].length);
        if (isControl(m_text[pos])) {
            ++pos;
            continue;
        }
        Segment segment;
        segment.start = pos;
        segment.x = x;
        segment.font = &font.font;
        segment.format = m_runs[run].format;
        while (pos < runEnd && !isControl(m_text[pos])) {
            segment.width += advance(pos, font.metrics);
            ++pos;
        }
        segment.length = pos - segment.start;
        x += segment.width;
        visit(segment);
    }
}

}  // namespace vm::platform::qt
