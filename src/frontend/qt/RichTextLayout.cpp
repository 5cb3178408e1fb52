#include "frontend/qt/RichTextLayout.h"

#include <algorithm>
#include <mutex>

#include <QPaintDevice>
#include <QString>

namespace vm::frontend::qt {

namespace {

constexpr char16_t cr = 13;
constexpr char16_t lf = 10;
constexpr int latinUnits = 256;

// Print files carry printer control codes; they take no room on screen or paper.
bool isControl(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Liberation Mono has the metrics of Courier New, so columns line up as on the original.
void substituteFonts()
{
    static std::once_flag once;
    std::call_once(
        once, [] { QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")); });
}

bool sameFont(const richtext::CharFormat& a, const richtext::CharFormat& b)
{
    return a.bold == b.bold && a.underline == b.underline && a.size == b.size;
}

}  // namespace

RichTextLayout::RichTextLayout(const richtext::RichText& model, const QPaintDevice& device)
    : m_model(model)
    , m_device(device)
{
    substituteFonts();
    m_lineCount = model.lineFromChar(model.length()) + 1;
}

const RichTextLayout::Font& RichTextLayout::fontFor(const richtext::CharFormat& format) const
{
    for (const Font& font : m_fonts)
        if (sameFont(font.key, format))
            return font;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(format.size);
    font.setBold(format.bold);
    font.setUnderline(format.underline);
    // Bound to the device so that points become its pixels, as QPainter will draw them.
    QFont deviceFont(font, &m_device);
    Font& added = m_fonts.emplace_back(Font { format, deviceFont, QFontMetricsF(deviceFont, &m_device), {} });
    // A print file's units are bytes through the code page: asking the font once for each
    // keeps measuring a long text from asking it for every character.
    added.latinAdvances.resize(latinUnits);
    for (int unit = 0; unit < latinUnits; ++unit)
        added.latinAdvances[static_cast<size_t>(unit)]
            = isControl(static_cast<char16_t>(unit)) ? 0 : added.metrics.horizontalAdvance(QChar(unit));
    return added;
}

double RichTextLayout::advance(int32_t pos, const Font& font) const
{
    const char16_t unit = m_model.unitAt(static_cast<size_t>(pos));
    if (unit < latinUnits)
        return font.latinAdvances[unit];
    if (isControl(unit))
        return 0;
    if (isHighSurrogate(unit) && pos + 1 < m_model.length() && isLowSurrogate(m_model.unitAt(pos + 1))) {
        const QChar pair[] = { QChar(unit), QChar(m_model.unitAt(pos + 1)) };
        return font.metrics.horizontalAdvance(QString(pair, 2));
    }
    if (isLowSurrogate(unit) && pos > 0 && isHighSurrogate(m_model.unitAt(pos - 1)))
        return 0;
    return font.metrics.horizontalAdvance(QChar(unit));
}

template <typename Visit> void RichTextLayout::walk(int32_t from, int32_t to, Visit&& visit) const
{
    // A block at a time, so that walking into a long line reads only the formats it reaches.
    for (int32_t chunk = from; chunk < to; chunk += blockUnits) {
        const int32_t chunkEnd = std::min(to, chunk + blockUnits);
        for (const richtext::Run& run : m_model.runs(chunk, chunkEnd - chunk)) {
            const Font& font = fontFor(run.format);
            for (int32_t pos = run.start; pos < run.start + run.length; ++pos) {
                if (!visit(pos, advance(pos, font), font, run.format))
                    return;
            }
        }
    }
}

RichTextLayout::Span RichTextLayout::span(int index) const
{
    Span line;
    line.start = m_model.lineIndex(index);
    const auto length = m_model.length();
    const int32_t next = index + 1 < m_lineCount ? m_model.lineIndex(index + 1) : length;
    int32_t end = next;
    if (index + 1 < m_lineCount) {
        line.breakLength = end >= 2 && m_model.unitAt(end - 2) == cr && m_model.unitAt(end - 1) == lf ? 2 : 1;
        end -= line.breakLength;
    }
    line.length = end - line.start;
    return line;
}

int RichTextLayout::blockCount(const Span& line) const
{
    return std::max(1, (line.length + blockUnits - 1) / blockUnits);
}

RichTextLayout::Block RichTextLayout::measureBlock(const Span& line, int number) const
{
    Block measured;
    measured.measured = true;
    const int32_t from = line.start + number * blockUnits;
    const bool last = number + 1 == blockCount(line);
    const int32_t textEnd = last ? line.start + line.length : from + blockUnits;
    // The last block's line end counts for the height.
    const int32_t end = last ? textEnd + line.breakLength : textEnd;
    if (end == from) {
        const Font& font = fontFor(m_model.defaultFormat());
        measured.ascent = font.metrics.ascent();
        measured.descent = font.metrics.descent();
    }
    const Font* lastFont = nullptr;
    walk(from, end, [&](int32_t pos, double width, const Font& font, const richtext::CharFormat&) {
        if (&font != lastFont) {
            measured.ascent = std::max(measured.ascent, font.metrics.ascent());
            measured.descent = std::max(measured.descent, font.metrics.descent());
            lastFont = &font;
        }
        if (pos < textEnd)
            measured.width += width;
        return true;
    });
    ++m_blocksMeasured;
    return measured;
}

const RichTextLayout::Block& RichTextLayout::block(int index, const Span& line, int number) const
{
    Block* found = &m_lines[index];
    const int count = blockCount(line);
    if (count > 1) {
        auto& blocks = m_longLines[index];
        blocks.resize(static_cast<size_t>(count));
        found = &blocks[static_cast<size_t>(number)];
    }
    if (!found->measured)
        *found = measureBlock(line, number);
    return *found;
}

RichTextLayout::Line RichTextLayout::line(int index) const
{
    const Span span = this->span(index);
    Line line { span.start, span.length, span.breakLength };
    double descent = 0;
    const int count = blockCount(span);
    for (int number = 0; number < count; ++number) {
        const Block& measured = block(index, span, number);
        line.width += measured.width;
        line.ascent = std::max(line.ascent, measured.ascent);
        descent = std::max(descent, measured.descent);
    }
    line.height = line.ascent + descent;
    m_widest = std::max(m_widest, line.width);
    return line;
}

double RichTextLayout::top(int index, int first) const
{
    double y = 0;
    for (int between = std::min(index, first); between < std::max(index, first); ++between)
        y += line(between).height;
    return index >= first ? y : -y;
}

int RichTextLayout::lineAt(double y, int first) const
{
    int index = std::clamp(first, 0, m_lineCount - 1);
    if (y >= 0) {
        for (double height = line(index).height; index + 1 < m_lineCount && y >= height; height = line(index).height) {
            y -= height;
            ++index;
        }
        return index;
    }
    while (y < 0 && index > 0) {
        --index;
        y += line(index).height;
    }
    return index;
}

int RichTextLayout::lineOf(int32_t pos) const
{
    return std::max(m_model.lineFromChar(pos), 0);
}

double RichTextLayout::xOf(int32_t pos) const
{
    const int index = lineOf(pos);
    const Span span = this->span(index);
    const int32_t end = std::clamp(pos, span.start, span.start + span.length);
    // Whole blocks before the position by their measured widths, the rest unit by unit.
    const int before = (end - span.start) / blockUnits;
    double x = 0;
    if (blockCount(span) > 1) {
        for (int number = 0; number < before; ++number)
            x += block(index, span, number).width;
    }
    const int32_t from = blockCount(span) > 1 ? span.start + before * blockUnits : span.start;
    walk(from, end, [&](int32_t, double width, const Font&, const richtext::CharFormat&) {
        x += width;
        return true;
    });
    return x;
}

int32_t RichTextLayout::positionAt(int index, double x) const
{
    index = std::clamp(index, 0, m_lineCount - 1);
    const Span span = this->span(index);
    const int32_t end = span.start + span.length;
    double left = 0;
    int32_t from = span.start;
    const int count = blockCount(span);
    for (int number = 0; count > 1 && number + 1 < count; ++number) {
        const double width = block(index, span, number).width;
        if (x < left + width)
            break;
        left += width;
        from += blockUnits;
    }
    int32_t found = end;
    walk(from, end, [&](int32_t pos, double width, const Font&, const richtext::CharFormat&) {
        if (isLowSurrogate(m_model.unitAt(pos)) && pos > 0 && isHighSurrogate(m_model.unitAt(pos - 1)))
            return true;
        if (x < left + width / 2) {
            found = pos;
            return false;
        }
        left += width;
        return true;
    });
    return found;
}

QRectF RichTextLayout::caretRect(int32_t pos, int first) const
{
    const int index = lineOf(pos);
    return QRectF(xOf(pos), top(index, first), 1, line(index).height);
}

int32_t RichTextLayout::previousPosition(int32_t pos) const
{
    if (pos <= 0)
        return 0;
    const auto length = m_model.length();
    pos = std::min(pos, length);
    const bool pair = pos >= 2
        && ((m_model.unitAt(pos - 2) == cr && m_model.unitAt(pos - 1) == lf)
            || (isHighSurrogate(m_model.unitAt(pos - 2)) && isLowSurrogate(m_model.unitAt(pos - 1))));
    return pos - (pair ? 2 : 1);
}

int32_t RichTextLayout::nextPosition(int32_t pos) const
{
    const auto length = m_model.length();
    if (pos >= length)
        return length;
    pos = std::max(pos, 0);
    const bool pair = pos + 1 < length
        && ((m_model.unitAt(pos) == cr && m_model.unitAt(pos + 1) == lf)
            || (isHighSurrogate(m_model.unitAt(pos)) && isLowSurrogate(m_model.unitAt(pos + 1))));
    return pos + (pair ? 2 : 1);
}

void RichTextLayout::forEachSegment(
    int index, const std::function<void(const Segment&)>& visit, double left, double right) const
{
    const Span span = this->span(index);
    const int32_t end = span.start + span.length;
    double x = 0;
    int32_t from = span.start;
    const int count = blockCount(span);
    for (int number = 0; count > 1 && number + 1 < count; ++number) {
        const double width = block(index, span, number).width;
        if (x + width > left)
            break;
        x += width;
        from += blockUnits;
    }
    Segment segment;
    const auto flush = [&] {
        if (segment.length > 0)
            visit(segment);
        segment.length = 0;
    };
    walk(from, end, [&](int32_t pos, double width, const Font& font, const richtext::CharFormat& format) {
        const bool pairEnd = isLowSurrogate(m_model.unitAt(pos)) && pos > 0 && isHighSurrogate(m_model.unitAt(pos - 1));
        if (x >= right && !pairEnd)
            return false;
        const bool shown = !isControl(m_model.unitAt(pos)) && x + width > left;
        const bool joins = segment.length > 0 && segment.start + segment.length == pos && segment.font == &font.font
            && segment.format == format;
        if (!shown || !joins)
            flush();
        if (shown) {
            if (segment.length == 0) {
                segment.start = pos;
                segment.x = x;
                segment.width = 0;
                segment.font = &font.font;
                segment.format = format;
            }
            ++segment.length;
            segment.width += width;
        }
        x += width;
        return true;
    });
    flush();
}

void RichTextLayout::invalidate(int32_t start, int32_t length)
{
    if (length <= 0)
        return;
    const int32_t end = start + length;
    const int firstLine = lineOf(start);
    const int lastLine = lineOf(end - 1);
    // Only lines measured so far hold anything to forget.
    for (auto& [index, measured] : m_lines)
        if (index >= firstLine && index <= lastLine)
            measured.measured = false;
    for (auto& [index, blocks] : m_longLines) {
        if (index < firstLine || index > lastLine)
            continue;
        // Of a long line only the blocks the change reaches; the last one holds the line end.
        const Span line = span(index);
        const int last = static_cast<int>(blocks.size()) - 1;
        const int32_t textEnd = line.start + line.length;
        const int from = std::clamp((start - line.start) / blockUnits, 0, last);
        const int to = end > textEnd ? last : std::clamp((end - 1 - line.start) / blockUnits, 0, last);
        for (int number = from; number <= to; ++number)
            blocks[static_cast<size_t>(number)].measured = false;
    }
}

}  // namespace vm::frontend::qt
