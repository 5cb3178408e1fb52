// Where the interpreter's characters, line feeds and form feeds put things on the form.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "escp/Interpreter.h"

namespace vm::escp {

size_t Interpreter::printText(std::string_view data)
{
    const auto first = static_cast<uint8_t>(data[0]);
    if (!m_tables.printable(first))
        return 1;  // NUL, BEL, DC1, DC3, CAN, DEL and the like print nothing
    // At a fixed count of characters, wherever the data was cut into pieces, so that the
    // page comes out the same however it arrived.
    if (printsDownloaded(first)) {
        printDownloaded(first);
        return 1;
    }
    if (m_pageGlyphs >= m_compactAt)
        compactPage();
    print(first);
    ++m_pageGlyphs;
    // The characters after it that join its run, in one go: bytes of a command or a
    // control code, a change of slant or the right margin end the stretch.
    TextRun& run = m_page.runs.back();
    const int32_t width = run.advance;
    const bool italic = m_style.text.italic;
    size_t taken = 1;
    for (; taken < data.size(); ++taken) {
        const auto byte = static_cast<uint8_t>(data[taken]);
        if (byte < 0x20 || !m_tables.printable(byte) || m_x + width > m_rightMargin || m_pageGlyphs >= m_compactAt
            || printsDownloaded(byte))
            break;
        const Glyph glyph = m_tables.glyph(byte);
        if ((italic || glyph.italic) != run.style.italic)
            break;
        run.text.push_back(glyph.unit);
        m_x += width;
        ++m_pageGlyphs;
    }
    return taken;
}

namespace {

// One character as it lands on the page: where, which, and how it looks.
struct Cell {
    int32_t x;
    int32_t y;
    int32_t advance;
    int32_t height;
    char16_t unit;
    TextStyle style;
    bool operator==(const Cell&) const = default;
};

struct CellHash {
    size_t operator()(const Cell& cell) const
    {
        const TextStyle& s = cell.style;
        const auto line = [](ScoreLine l) { return static_cast<uint32_t>(l); };
        const uint32_t look = s.bold | s.doubleStrike << 1 | s.italic << 2 | s.doubleWidth << 3 | s.doubleHeight << 4
            | s.superscript << 5 | s.subscript << 6 | s.proportional << 7 | line(s.underline) << 8
            | line(s.strikeThrough) << 11 | line(s.overscore) << 14 | uint32_t { s.typeface } << 17;
        size_t hash = std::hash<int64_t> {}((int64_t { cell.x } << 32) ^ cell.y);
        for (const uint64_t part :
            { uint64_t(cell.advance), uint64_t(cell.height), uint64_t(cell.unit), uint64_t(look) })
            hash = hash * 1000003 ^ std::hash<uint64_t> {}(part);
        return hash;
    }
};

}  // namespace

void Interpreter::compactPage()
{
    // Text printed over itself again and again (lines at line spacing 0, a line struck
    // many times) draws nothing new after the first time: the page keeps each character
    // once at each place, in the order first printed, so its size follows what is drawn
    // rather than the length of the data.
    std::unordered_set<Cell, CellHash> drawn;
    std::vector<TextRun> kept;
    size_t glyphs = 0;
    for (const TextRun& run : m_page.runs) {
        bool open = false;
        for (size_t i = 0; i < run.text.size(); ++i) {
            const int32_t x = run.x + static_cast<int32_t>(i) * run.advance;
            if (!drawn.insert(Cell { x, run.y, run.advance, run.height, run.text[i], run.style }).second) {
                open = false;
                continue;
            }
            if (!open)
                kept.push_back(TextRun { x, run.y, {}, run.advance, run.height, run.style });
            kept.back().text.push_back(run.text[i]);
            open = true;
            ++glyphs;
        }
    }
    m_page.runs = std::move(kept);
    m_pageGlyphs = glyphs;
    m_compactAt = std::max(CompactFrom, 2 * glyphs);
}

size_t Interpreter::skimText(std::string_view data)
{
    if (!m_tables.printable(static_cast<uint8_t>(data[0])))
        return 1;
    if (printsDownloaded(static_cast<uint8_t>(data[0]))) {
        printDownloaded(static_cast<uint8_t>(data[0]));
        return 1;
    }
    m_pageUsed = true;
    int32_t width = advance();
    size_t taken = 0;
    do {
        if (m_x + width > m_rightMargin && m_x > m_leftMargin) {
            carriageReturn();
            lineFeed(m_lineSpacing);  // may begin a new form
            m_pageUsed = true;
            width = advance();
        }
        m_x += width;
        ++taken;
    } while (taken < data.size() && static_cast<uint8_t>(data[taken]) >= 0x20
        && m_tables.printable(static_cast<uint8_t>(data[taken]))
        && !printsDownloaded(static_cast<uint8_t>(data[taken])));
    return taken;
}

void Interpreter::print(uint8_t byte)
{
    printGlyph(m_tables.glyph(byte));
}

void Interpreter::printAsCharacters(std::string_view data)
{
    for (const char byte : data) {
        if (m_skimming) {
            m_x += advance();
            m_pageUsed = true;
            continue;
        }
        printGlyph(m_tables.characterOf(static_cast<uint8_t>(byte)));
        ++m_pageGlyphs;
    }
}

void Interpreter::printGlyph(Glyph glyph)
{
    if (m_x + advance() > m_rightMargin && m_x > m_leftMargin) {
        // A character past the right margin goes to the start of the next line, where
        // one-line double width no longer holds: its width is taken there.
        carriageReturn();
        lineFeed(m_lineSpacing);
    }
    const int32_t width = advance();
    TextStyle style = m_style.text;
    style.italic = style.italic || glyph.italic;
    style.doubleWidth = style.doubleWidth || m_style.doubleWidthOneLine;
    const int32_t height = cellHeight() * (style.doubleHeight ? 2 : 1);
    if (!m_page.runs.empty()) {
        TextRun& last = m_page.runs.back();
        const auto end = last.x + static_cast<int32_t>(last.text.size()) * last.advance;
        if (last.y == m_y && end == m_x && last.advance == width && last.height == height && last.style == style) {
            last.text.push_back(glyph.unit);
            m_x += width;
            return;
        }
    }
    m_page.runs.push_back(TextRun { m_x, m_y, std::u16string(1, glyph.unit), width, height, style });
    m_pageUsed = true;
    m_x += width;
}

void Interpreter::carriageReturn()
{
    m_x = m_leftMargin;
}

void Interpreter::lineFeed(int32_t distance)
{
    m_x = m_leftMargin;
    m_style.doubleWidthOneLine = false;
    moveTo(m_y + distance);
}

void Interpreter::moveTo(int32_t y)
{
    m_y = y;
    if (m_y >= m_bottomLimit)
        formFeed();
}

void Interpreter::formFeed()
{
    m_page.width = m_options.carriageWidth;
    m_page.height = m_formLength;
    m_sink(std::move(m_page));
    m_page = Page {};
    m_pageGlyphs = 0;
    m_compactAt = CompactFrom;
    m_page.width = m_options.carriageWidth;
    m_page.height = m_formLength;
    m_pageUsed = false;
    m_x = m_leftMargin;
    m_y = m_topMargin;
    m_style.doubleWidthOneLine = false;
}

void Interpreter::horizontalTab()
{
    int32_t next = m_rightMargin;
    if (m_tabStops.empty()) {
        const int32_t every = 8 * advance();
        next = m_leftMargin + ((m_x - m_leftMargin) / every + 1) * every;
    } else {
        const auto found = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), m_x);
        if (found == m_tabStops.end())
            return;  // no stop to the right: the tab is ignored
        next = *found;
    }
    m_x = std::min(next, m_rightMargin);
}

void Interpreter::verticalTab()
{
    if (m_verticalTabs.empty()) {
        lineFeed(m_lineSpacing);
        return;
    }
    const auto found = std::upper_bound(m_verticalTabs.begin(), m_verticalTabs.end(), m_y);
    if (found == m_verticalTabs.end()) {
        formFeed();
        return;
    }
    m_x = m_leftMargin;
    moveTo(*found);
}

}  // namespace vm::escp
