/*
 * Interprets a stream of ESC/P bytes into pages. feed splits each piece into commands through
 * step, which dispatches control codes, ESC commands (escape, extended) and text. Each of these
 * returns the bytes it used, or 0 when the command is not yet complete. The bytes of an incomplete
 * command wait in m_pending and are joined to the next piece, so commands may straddle reads.
 * Positions, margins and sizes are in 1/360 inch; graphics and bar codes go into m_page and mark
 * it used, and finish ends a used page with formFeed.
 */
#include "escp/Interpreter.h"

#include <algorithm>
#include <cmath>

#include "escp/BarCodes.h"

namespace vm::escp {

namespace {

constexpr uint8_t ESC = 0x1B;

uint8_t at(std::string_view data, size_t i)
{
    return static_cast<uint8_t>(data[i]);
}

int word(std::string_view data, size_t i)
{
    // Little-endian nL nH: the bytes 0x2C 0x01 give 300.
    return at(data, i) | (at(data, i + 1) << 8);
}

int signedWord(std::string_view data, size_t i)
{
    const int value = word(data, i);
    // Two's complement: 0xFFC4 (65476) becomes -60.
    return value >= 0x8000 ? value - 0x10000 : value;
}

// A switch parameter: 1 or "1" turns on, 0 or "0" off.
bool on(uint8_t n)
{
    // Only the low bit counts, so the byte 1 and the character '1' (0x31) both turn on, while 0
    // and '0' (0x30) turn off.
    return (n & 1) != 0;
}

// Distance in 1/360 inch of n steps of 1/perInch inch.
int32_t units(int32_t n, int32_t perInch)
{
    // Rounded to the nearest unit: at 360 units an inch, 7 steps of 1/72 inch give 35.
    return static_cast<int32_t>(std::lround(static_cast<double>(n) * UnitsPerInch / perInch));
}

// The bytes of a command that ends in a NUL (ESC D, ESC B, ESC b): 0 when it is not complete.
size_t untilNul(std::string_view data, size_t from)
{
    const size_t nul = data.find('\0', from);
    // The count runs from the start of data, not from `from`: for ESC D 8 16 NUL the NUL is at
    // index 4, and 5 is returned.
    return nul == std::string_view::npos ? 0 : nul + 1;
}

}  // namespace

Interpreter::Interpreter(InterpreterOptions options, PageSink sink)
    : m_options(std::move(options))
    , m_sink(std::move(sink))
    , m_tables(m_options.codePage)
{
    reset();
    // reset leaves the form length and page size alone, so they are set here; ESC @ later keeps
    // the form length a job set.
    m_formLength = m_options.formLength;
    m_bottomLimit = m_formLength;
    m_page.width = m_options.carriageWidth;
    m_page.height = m_formLength;
}

void Interpreter::reset()
{
    m_style = Style {};
    // Rebuilding the tables drops any ESC t, ESC ( t, ESC R and ESC 6/7 choices.
    m_tables = CharacterTables(m_options.codePage);
    m_lineSpacing = 60;
    m_leftMargin = 0;
    m_rightMargin = m_options.carriageWidth;
    m_extendedUnit = 10;
    m_tiff.reset();
    m_downloadedSet = false;
    m_letterQuality = false;
    m_graphicsMode = false;
    m_rasterDpiX = 360;
    m_rasterDpiY = 360;
    m_tabStops.clear();
    m_verticalTabs.clear();
}

void Interpreter::feed(std::string_view bytes)
{
    if (m_pending.empty()) {
        consume(bytes);
        return;
    }
    // A command cut by the end of the last piece goes on in this one.
    std::string joined = std::move(m_pending);
    m_pending.clear();
    joined.append(bytes);
    consume(joined);
}

void Interpreter::consume(std::string_view data)
{
    for (size_t from = 0; from < data.size();) {
        const size_t used = step(data.substr(from));
        if (used == 0) {
            // The rest is copied because data may view the caller's buffer, which does not outlive
            // this call.
            m_pending.assign(data.substr(from));
            return;
        }
        from += used;
    }
}

void Interpreter::skim(std::string_view bytes)
{
    // While skimming, text goes to skimText instead of printText, and bar codes move the position
    // without adding to the page.
    m_skimming = true;
    feed(bytes);
    m_skimming = false;
}

void Interpreter::finish()
{
    // A command still incomplete when the data ends is dropped.
    m_pending.clear();
    if (m_pageUsed)
        formFeed();
}

int32_t Interpreter::characterWidth() const
{
    // Widths are in 1/360 inch: 36 is 10 cpi, 30 is 12 cpi and 24 is 15 cpi.
    if (m_style.text.proportional)
        return 36;
    switch (m_style.pitch) {
    case 12: return m_style.condensed ? 18 : 30;  // condensed elite: 20 cpi
    case 15: return 24;  // no condensed form
    default: return m_style.condensed ? 21 : 36;  // condensed pica: 17.14 cpi
    }
}

int32_t Interpreter::advance() const
{
    // A motion index, when set, replaces the pitch width, and double width doubles the extra space
    // too: pica doubled with no extra space advances 72, five characters an inch.
    const bool doubled = m_style.text.doubleWidth || m_style.doubleWidthOneLine;
    const int32_t width = m_style.motionIndex > 0 ? m_style.motionIndex : characterWidth();
    return (width + m_style.extraSpace) * (doubled ? 2 : 1);
}

int32_t Interpreter::cellHeight() const
{
    // A point is 5 units; a half point 2.5.
    return m_style.pointHalves > 0 ? (m_style.pointHalves * 5 + 1) / 2 : 60;
}

int32_t Interpreter::fineSteps(int32_t n) const
{
    // The steps of ESC 3, J and j are 1/216 inch on 9 pins and 1/180 on 24, so n = 30 on 24 pins
    // is 60 units.
    return units(n, m_options.pins == Pins::Nine ? 216 : 180);
}

size_t Interpreter::step(std::string_view data)
{
    // While a TIFF raster block is open, every byte goes to it, ESC included.
    if (m_tiff)
        return tiffStep(data);
    const uint8_t byte = at(data, 0);
    switch (byte) {
    case ESC: return escape(data);
    case '\r': carriageReturn(); return 1;
    case '\n': lineFeed(m_lineSpacing); return 1;
    case '\f': formFeed(); return 1;
    case '\t': horizontalTab(); return 1;
    case 0x0B: verticalTab(); return 1;
    // Backspace moves back one advance but never left of the left margin.
    case 0x08: m_x = std::max(m_leftMargin, m_x - advance()); return 1;
    case 0x0E: m_style.doubleWidthOneLine = true; return 1;  // SO
    case 0x14: m_style.doubleWidthOneLine = false; return 1;  // DC4
    case 0x0F: m_style.condensed = true; return 1;  // SI
    case 0x12: m_style.condensed = false; return 1;  // DC2
    default: return m_skimming ? skimText(data) : printText(data);
    }
}

size_t Interpreter::escape(std::string_view data)
{
    // A lone ESC at the end of the data waits for its command byte.
    if (data.size() < 2)
        return 0;
    const uint8_t command = at(data, 1);
    // Commands with one parameter byte wait for it.
    const auto one = [&](auto apply) -> size_t {
        if (data.size() < 3)
            return 0;
        apply(at(data, 2));
        return 3;
    };
    TextStyle& text = m_style.text;
    // 8-dot graphics print with adjacent pins: 1/72 inch apart on 9 pins, 1/60 on 24.
    const int eightDotRows = m_options.pins == Pins::Nine ? 72 : 60;
    switch (command) {
    case '@': reset(); return 2;
    case 'E': text.bold = true; return 2;
    case 'F': text.bold = false; return 2;
    case 'G': text.doubleStrike = true; return 2;
    case 'H': text.doubleStrike = false; return 2;
    case '4': text.italic = true; return 2;
    case '5': text.italic = false; return 2;
    case '-': return one([&](uint8_t n) { text.underline = on(n) ? ScoreLine::Single : ScoreLine::None; });
    case 0x0F: m_style.condensed = true; return 2;  // ESC SI
    case 0x0E: m_style.doubleWidthOneLine = true; return 2;  // ESC SO
    case 'W': return one([&](uint8_t n) { text.doubleWidth = on(n); });
    case 'w': return one([&](uint8_t n) { text.doubleHeight = on(n); });
    case 'S':
        return one([&](uint8_t n) {
            // Parameter 0 (or '0') selects superscript, 1 selects subscript.
            text.superscript = !on(n);
            text.subscript = on(n);
        });
    case 'T':
        text.superscript = false;
        text.subscript = false;
        return 2;
    case 'P':
        m_style.pitch = 10;
        text.proportional = false;
        m_style.motionIndex = 0;
        m_style.pointHalves = 0;
        return 2;
    case 'M':
        m_style.pitch = 12;
        text.proportional = false;
        m_style.motionIndex = 0;
        m_style.pointHalves = 0;
        return 2;
    case 'g':
        m_style.pitch = 15;
        text.proportional = false;
        m_style.motionIndex = 0;
        m_style.pointHalves = 0;
        return 2;
    case 'p': return one([&](uint8_t n) { text.proportional = on(n); });
    case '!':
        return one([&](uint8_t n) {
            m_style.pitch = (n & 0x01) ? 12 : 10;
            text.proportional = (n & 0x02) != 0;
            m_style.condensed = (n & 0x04) != 0;
            text.bold = (n & 0x08) != 0;
            text.doubleStrike = (n & 0x10) != 0;
            text.doubleWidth = (n & 0x20) != 0;
            text.italic = (n & 0x40) != 0;
            text.underline = (n & 0x80) != 0 ? ScoreLine::Single : ScoreLine::None;
        });
    // Extra space is in 1/120 inch on 9 pins and 1/180 on 24: n = 18 on 24 pins adds 36 units.
    case ' ': return one([&](uint8_t n) { m_style.extraSpace = units(n, m_options.pins == Pins::Nine ? 120 : 180); });
    case '0': m_lineSpacing = units(1, 8); return 2;
    case '1': m_lineSpacing = units(7, 72); return 2;
    case '2': m_lineSpacing = units(1, 6); return 2;
    case '3': return one([&](uint8_t n) { m_lineSpacing = fineSteps(n); });
    case 'A': return one([&](uint8_t n) { m_lineSpacing = units(n, m_options.pins == Pins::Nine ? 72 : 60); });
    // ESC + takes n directly in 1/360 inch.
    case '+': return one([&](uint8_t n) { m_lineSpacing = n; });
    case 'J': return one([&](uint8_t n) { moveTo(m_y + fineSteps(n)); });
    // Reverse feed stops at the top margin.
    case 'j': return one([&](uint8_t n) { m_y = std::max(m_topMargin, m_y - fineSteps(n)); });
    case 'C':
        if (data.size() < 3)
            return 0;
        // ESC C NUL n sets n inches in four bytes; ESC C n sets n lines of the current spacing in
        // three (66 lines at 60 is 3960, 11 inches). A zero inch count or a zero spacing keeps the
        // length, but the margins are still reset.
        if (at(data, 2) == 0) {
            if (data.size() < 4)
                return 0;
            if (at(data, 3) > 0)
                m_formLength = at(data, 3) * UnitsPerInch;
        } else if (m_lineSpacing > 0) {
            m_formLength = at(data, 2) * m_lineSpacing;
        }
        m_topMargin = 0;
        m_bottomLimit = m_formLength;
        m_page.height = m_formLength;
        return at(data, 2) == 0 ? 4 : 3;
    // The bottom limit is n lines above the form end but at least one line: form 3960, spacing 60
    // and n = 6 give 3600.
    case 'N': return one([&](uint8_t n) { m_bottomLimit = std::max(m_lineSpacing, m_formLength - n * m_lineSpacing); });
    case 'O': m_bottomLimit = m_formLength; return 2;
    case 'l':
        return one([&](uint8_t n) {
            // A left margin at or right of the right margin is an invalid setting, which the
            // printer ignores.
            if (n * characterWidth() >= m_rightMargin)
                return;
            // Set at the start of a line, as the reference asks, the margin is where it goes on.
            const bool lineStart = m_x == m_leftMargin;
            // The column width is that of the pitch in force now: with pica (36), n = 10 puts the
            // margin at 360, one inch.
            m_leftMargin = n * characterWidth();
            if (lineStart)
                m_x = m_leftMargin;
        });
    case 'Q':
        return one([&](uint8_t n) {
            // So is a right margin at or left of the left margin; one past the carriage ends there.
            if (n * characterWidth() <= m_leftMargin)
                return;
            // A right margin past the carriage is capped at the carriage width.
            m_rightMargin = std::min(n * characterWidth(), m_options.carriageWidth);
        });
    case '$':
        if (data.size() < 4)
            return 0;
        // ESC $ counts 1/60 inch from the left margin: 60 steps are 360 units, one inch in, never
        // past the right margin.
        m_x = std::min(m_leftMargin + units(word(data, 2), 60), m_rightMargin);
        return 4;
    case '\\':
        if (data.size() < 4)
            return 0;
        // A relative move in 1/120 inch on 9 pins or 1/180 on 24, negative to the left, kept
        // within the margins.
        m_x = std::clamp(
            m_x + units(signedWord(data, 2), m_options.pins == Pins::Nine ? 120 : 180), m_leftMargin, m_rightMargin);
        return 4;
    case 'D':
    case 'B': {
        const size_t end = untilNul(data, 2);
        // At most 32 stops and the NUL: a list that does not end there is read past.
        constexpr size_t Longest = 2 + 32 + 1;
        // Longest is 35 bytes. With 35 bytes at hand and no NUL among them, those 35 are consumed
        // as they are; with fewer bytes and no NUL, the command waits.
        if (end == 0 || end > Longest)
            return data.size() >= Longest ? Longest : 0;
        std::vector<int32_t>& stops = command == 'D' ? m_tabStops : m_verticalTabs;
        stops.clear();
        for (size_t i = 2; i + 1 < end; ++i) {
            // Horizontal stops are columns times the advance in force now, counted from the left
            // margin; vertical stops are lines of the current spacing from the top margin.
            const int32_t stop
                = command == 'D' ? m_leftMargin + at(data, i) * advance() : m_topMargin + at(data, i) * m_lineSpacing;
            // A stop is added only past the last one kept, so the list stays strictly increasing
            // and a stop out of order is dropped.
            if (stops.empty() || stop > stops.back())
                stops.push_back(stop);
        }
        return end;
    }
    case 'b': {  // vertical tabs of a channel: read, not used
        constexpr size_t Longest = 3 + 16 + 1;
        // The channel byte comes before the list, so the NUL is searched for from byte 3.
        const size_t end = untilNul(data, 3);
        if (end == 0 || end > Longest)
            return data.size() >= Longest ? Longest : 0;
        return end;
    }
    case 't': return one([&](uint8_t n) { m_tables.select(n); });
    case 'R': return one([&](uint8_t n) { m_tables.selectInternational(n); });
    case '6': m_tables.setUpperControlsPrintable(true); return 2;
    case '7': m_tables.setUpperControlsPrintable(false); return 2;
    case '(': return extended(data);
    case 'i':  // a band of raster graphics in graphics mode, else immediate printing (one byte)
        if (m_graphicsMode)
            return rasterBand(data);
        return data.size() < 3 ? 0 : 3;
    // ESC K, L, Y and Z: nL nH columns after the two command bytes, one byte a column, 8 dots
    // tall.
    case 'K': return bitImage(data, 4, data.size() >= 4 ? word(data, 2) : 0, 1, 60, 8, eightDotRows);
    case 'L': return bitImage(data, 4, data.size() >= 4 ? word(data, 2) : 0, 1, 120, 8, eightDotRows);
    case 'Y': return bitImage(data, 4, data.size() >= 4 ? word(data, 2) : 0, 1, 120, 8, eightDotRows);
    case 'Z': return bitImage(data, 4, data.size() >= 4 ? word(data, 2) : 0, 1, 240, 8, eightDotRows);
    case '*': {
        if (data.size() < 5)
            return 0;
        const int columns = word(data, 3);
        // The mode picks the bytes a column, the horizontal density, the dots a column and the
        // vertical density: mode 39 is 3 bytes, 180 by 180 dpi and 24 dots; an unknown mode is
        // read as mode 0.
        switch (at(data, 2)) {
        case 0: return bitImage(data, 5, columns, 1, 60, 8, eightDotRows);
        case 1:
        case 2: return bitImage(data, 5, columns, 1, 120, 8, eightDotRows);
        case 3: return bitImage(data, 5, columns, 1, 240, 8, eightDotRows);
        case 4: return bitImage(data, 5, columns, 1, 80, 8, eightDotRows);
        case 5: return bitImage(data, 5, columns, 1, 72, 8, eightDotRows);
        case 6: return bitImage(data, 5, columns, 1, 90, 8, eightDotRows);
        case 7: return bitImage(data, 5, columns, 1, 144, 8, eightDotRows);
        case 32: return bitImage(data, 5, columns, 3, 60, 24, 180);
        case 33: return bitImage(data, 5, columns, 3, 120, 24, 180);
        case 38: return bitImage(data, 5, columns, 3, 90, 24, 180);
        case 39: return bitImage(data, 5, columns, 3, 180, 24, 180);
        case 40: return bitImage(data, 5, columns, 3, 360, 24, 180);
        case 71: return bitImage(data, 5, columns, 6, 180, 48, 360);
        case 72: return bitImage(data, 5, columns, 6, 360, 48, 360);
        case 73: return bitImage(data, 5, columns, 6, 360, 48, 360);
        default: return bitImage(data, 5, columns, 1, 60, 8, eightDotRows);
        }
    }
    case '^': {  // 9-pin graphics: two bytes a column, the ninth dot in the second
        if (data.size() < 5)
            return 0;
        // m = 0 is 60 dpi; any other value is 120.
        return bitImage(data, 5, word(data, 3), 2, at(data, 2) == 0 ? 60 : 120, 9, 72);
    }
    // Settings that change nothing on the page, consumed with their parameter.
    case 'x': return one([&](uint8_t n) { m_letterQuality = on(n); });
    case '&':
        // Only ESC & NUL is decoded; any other first parameter consumes just the three bytes.
        if (data.size() >= 3 && at(data, 2) != 0)
            return 3;  // not a definition this printer knows
        return defineCharacters(data);
    case '%': return one([&](uint8_t n) { m_downloadedSet = on(n); });
    case ':':
        if (data.size() < 5)
            return 0;
        m_romCopied = true;
        m_userCharacters.fill(std::nullopt);
        return 5;
    case 'k': return one([&](uint8_t n) { text.typeface = n; });
    case 'X': {  // multipoint: ESC X m nL nH, m the pitch (360/m cpi, 1 proportional), n half points
        if (data.size() < 5)
            return 0;
        const uint8_t m = at(data, 2);
        // m from 2 to 4 changes nothing; m of 5 or more advances m units a character, 360/m cpi; a
        // size of 0 half points keeps the current size.
        if (m == 1)
            text.proportional = true;
        else if (m >= 5)
            m_style.motionIndex = m;
        if (const int halves = word(data, 3); halves > 0)
            m_style.pointHalves = halves;
        return 5;
    }
    case 'c':  // horizontal motion index: ESC c nL nH, the advance in 1/360 inch
        if (data.size() < 4)
            return 0;
        // Values outside 1 to 1080 (three inches) are ignored but still consumed.
        if (const int n = word(data, 2); n > 0 && n <= 1080)
            m_style.motionIndex = n;
        return 4;
    case 'a':
    case 'U':
    case 's':
    case '/':
    case 'r':
    case 'I':
    case 'm':
    case 'q':
    case 'h':
    case 0x19:  // ESC EM
        // These commands take one parameter byte, which is only consumed.
        return data.size() < 3 ? 0 : 3;

    case '.': return raster(data);
    default: return 2;  // any other command letter; its parameters, if any, are not known
    }
}

size_t Interpreter::extended(std::string_view data)
{
    if (data.size() < 5)
        return 0;
    const uint8_t command = at(data, 2);
    // The length is the little-endian word after the command; all 5 + length bytes must be there
    // before any of them is applied.
    const size_t length = static_cast<size_t>(word(data, 3));
    const size_t end = 5 + length;
    if (data.size() < end)
        return 0;
    // Parameters past the given length read as 0.
    const auto parameter = [&](size_t i) { return i < length ? at(data, 5 + i) : 0; };
    // ESC ( U sets the unit to m/3600 inch, so scaling by m/10 gives 1/360 inch: with m = 20, 180
    // units become 360. The division truncates.
    const auto inUnits = [&](int32_t value) { return value * m_extendedUnit / 10; };
    switch (command) {
    case 'U':
        if (length >= 1 && parameter(0) > 0)
            m_extendedUnit = parameter(0);
        break;
    case 'C':
        if (length >= 2 && word(data, 5) > 0) {
            m_formLength = inUnits(word(data, 5));
            m_topMargin = 0;
            m_bottomLimit = m_formLength;
            m_page.height = m_formLength;
        }
        break;
    case 'c':
        if (length >= 4) {
            const int32_t top = inUnits(word(data, 5));
            const int32_t bottom = inUnits(word(data, 7));
            // Applied only when top is above bottom; the print position moves down to the new top
            // margin if it was above it.
            if (top < bottom) {
                m_topMargin = top;
                m_bottomLimit = std::min(bottom, m_formLength);
                m_y = std::max(m_y, m_topMargin);
            }
        }
        break;
    case 'V':
        if (length >= 2)
            moveTo(m_topMargin + inUnits(word(data, 5)));
        break;
    case 'v':
        // Negative values move up, but not above the top margin.
        if (length >= 2)
            moveTo(std::max(m_topMargin, m_y + inUnits(signedWord(data, 5))));
        break;
    case '-':
        if (length >= 3 && parameter(0) == 1) {
            const uint8_t d2 = parameter(2);
            const ScoreLine line
                = d2 == 1 || d2 == 2 || d2 == 5 || d2 == 6 ? static_cast<ScoreLine>(d2) : ScoreLine::None;
            switch (parameter(1)) {
            case 1: m_style.text.underline = line; break;
            case 2: m_style.text.strikeThrough = line; break;
            case 3: m_style.text.overscore = line; break;
            default: break;
            }
        }
        break;
    case 't':
        if (length >= 3) {
            const std::string codePage = CharacterTables::codePageOfTable(parameter(1), parameter(2));
            // A table pair naming no known code page leaves the slot as it is.
            if (!codePage.empty())
                m_tables.assign(parameter(0), codePage);
        }
        break;
    case 'B':
        if (length >= 6)
            barCode(data.substr(5, length));
        break;
    case '^': printAsCharacters(data.substr(5, length)); break;
    case 'G':
        if (length >= 1)
            m_graphicsMode = parameter(0) == 1;
        break;
    case 'D':  // raster unit r and the steps v and h of it: r/v and r/h dots to the inch
        if (length >= 4 && word(data, 5) > 0 && parameter(2) > 0 && parameter(3) > 0) {
            // r = 3600 with v = h = 10 gives 360 dpi; the divisions truncate.
            m_rasterDpiY = word(data, 5) / parameter(2);
            m_rasterDpiX = word(data, 5) / parameter(3);
        }
        break;
    case '$':
        if (length >= 4) {
            // The position is a 32-bit value spread over two words; 64-bit arithmetic keeps steps
            // times the unit from overflowing before the clamp.
            const int64_t steps = word(data, 5) | (int64_t { word(data, 7) } << 16);
            m_x = static_cast<int32_t>(
                std::clamp<int64_t>(m_leftMargin + steps * m_extendedUnit / 10, m_leftMargin, m_rightMargin));
        }
        break;
    case '\\':  // a move of d steps of 1/r inch
        if (length >= 4 && word(data, 5) > 0)
            m_x = std::clamp(
                m_x + static_cast<int32_t>(std::lround(signedWord(data, 7) * double(UnitsPerInch) / word(data, 5))),
                m_leftMargin, m_rightMargin);
        break;
    default: break;  // every other ESC ( command is read past by its length
    }
    return end;
}

void Interpreter::barCode(std::string_view parameters)
{
    BarCodeCommand command;
    // The parameter layout is symbology, module width, signed space adjustment, the bar length as
    // a word and the flags, with the data from byte 6 on.
    command.symbology = at(parameters, 0);
    command.moduleDots = at(parameters, 1);
    command.spaceAdjustment = static_cast<int8_t>(at(parameters, 2));
    command.barLength = word(parameters, 3);
    command.flags = at(parameters, 5);
    command.data = parameters.substr(6);
    const BarCodeUnits units = m_options.pins == Pins::Nine ? BarCodeUnits { 3, 1.5, 5 } : BarCodeUnits { 2, 1, 2 };
    auto printed = printBarCode(command, units, m_x, m_y);
    if (!printed)
        return;  // the printer prints nothing for data it cannot encode
    // The position moves past the code even when skimming, so later text stays in place; only the
    // page is left untouched.
    m_x = std::min(static_cast<int32_t>(std::ceil(printed->right)), m_rightMargin);
    if (m_skimming)
        return;
    m_page.barCodes.push_back(std::move(printed->code));
    for (TextRun& run : printed->text)
        m_page.runs.push_back(std::move(run));
    m_pageUsed = true;
}

size_t Interpreter::bitImage(std::string_view data, size_t header, int32_t columns, int bytesPerColumn,
    int dotsPerInchX, int rows, int dotsPerInchY)
{
    if (data.size() < header)
        return 0;
    // The command waits until every column's bytes are there: 120 columns of 3 bytes after a
    // 5-byte header need 365 bytes.
    const size_t end = header + static_cast<size_t>(columns) * static_cast<size_t>(bytesPerColumn);
    if (data.size() < end)
        return 0;
    BitImage image;
    image.x = m_x;
    image.y = m_y;
    image.columns = columns;
    image.rows = rows;
    image.dotsPerInchX = dotsPerInchX;
    image.dotsPerInchY = dotsPerInchY;
    // Bits are stored one row after another, stride bytes a row, with the leftmost column in the
    // high bit of each byte.
    const int32_t stride = (columns + 7) / 8;
    image.bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(rows), 0);
    for (int32_t column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const size_t byteOfColumn = header + static_cast<size_t>(column) * bytesPerColumn + row / 8;
            // In a column's bytes the top dot is the high bit: on 24 pins, row 10 is in byte 1,
            // bit 5; in ESC ^ data the ninth dot is the high bit of the second byte.
            const bool dot = (at(data, byteOfColumn) >> (7 - row % 8)) & 1;
            if (dot)
                image.bits[static_cast<size_t>(row * stride + column / 8)]
                    |= static_cast<uint8_t>(0x80 >> (column % 8));
        }
    }
    // Zero columns add no image and leave the page unused.
    if (columns > 0) {
        m_page.images.push_back(std::move(image));
        m_pageUsed = true;
    }
    // 120 columns at 60 dpi move 720 units, two inches, never past the right margin.
    m_x = std::min(m_x + units(columns, dotsPerInchX), m_rightMargin);
    return end;
}

}  // namespace vm::escp
