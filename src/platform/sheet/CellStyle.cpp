/*
 * Resolves the style each cell gets from formats set on ranges, and indexes which rows and columns
 * carry visible borders. RangeFormats::add appends each format in order and keeps a merged, sorted
 * list of the row spans of visible borders. resolve walks the covering formats in that order, so a
 * later setting overwrites an earlier one for the same property. The first resolve in a row
 * collects the formats covering that row, with first-row and last-row flags. Results are then kept
 * per column until a row with a different set of covering formats is prepared, and the reference
 * resolve returns points into that memo.
 */
#include "platform/sheet/CellStyle.h"

#include <algorithm>
#include <functional>

#include "platform/sheet/Workbook.h"

namespace vm::platform::sheet {

namespace {

// Bit flags for an Active entry: the prepared row is the first (1) or last (2) row of the format's
// rectangle; a one-row range gets both, 3.
constexpr uint8_t firstRowEdge = 1;
constexpr uint8_t lastRowEdge = 2;

// A line style of 0 means unset and linestyle::None means removed; neither draws a line.
bool isVisible(int16_t lineStyle)
{
    return lineStyle != 0 && lineStyle != linestyle::None;
}

bool isVisibleBorder(const RangeFormat& format)
{
    return format.property == RangeFormat::Property::Border && isVisible(static_cast<int16_t>(format.value));
}

// Applies a border setting of `format` to the sides of the cell it reaches: an edge
// index to the cells on that edge of the range, an inside index to the sides that
// face another cell of the range.
void applyBorder(const RangeFormat& format, uint8_t edges, int32_t column, CellStyle& style)
{
    const auto lineStyle = static_cast<int16_t>(format.value);
    const bool firstColumn = column == format.rect.firstColumn;
    const bool lastColumn = column == format.rect.lastColumn;
    // Example for range B2:D4 and InsideVertical: column B gets Right, C gets Left and Right, D
    // gets Left, so every side shared between two columns of the range carries the line.
    switch (format.borderIndex) {
    case border::EdgeLeft:
        if (firstColumn)
            style.border(Side::Left) = lineStyle;
        break;
    case border::EdgeRight:
        if (lastColumn)
            style.border(Side::Right) = lineStyle;
        break;
    case border::EdgeTop:
        // Only the column is passed in, so row edges come from the flags prepareRow worked out for
        // this format.
        if (edges & firstRowEdge)
            style.border(Side::Top) = lineStyle;
        break;
    case border::EdgeBottom:
        if (edges & lastRowEdge)
            style.border(Side::Bottom) = lineStyle;
        break;
    case border::InsideVertical:
        if (!firstColumn)
            style.border(Side::Left) = lineStyle;
        if (!lastColumn)
            style.border(Side::Right) = lineStyle;
        break;
    case border::InsideHorizontal:
        if (!(edges & firstRowEdge))
            style.border(Side::Top) = lineStyle;
        if (!(edges & lastRowEdge))
            style.border(Side::Bottom) = lineStyle;
        break;
    // Other indexes set nothing; Range::setBorderLineStyle refuses them before they are stored.
    default: break;
    }
}

}  // namespace

bool isLineStyle(int style)
{
    // linestyle::None is accepted here as well; compute later turns it into 0.
    switch (style) {
    case linestyle::None:
    case linestyle::Continuous:
    case linestyle::Dash:
    case linestyle::Dot:
    case linestyle::Double:
    case linestyle::DashDot:
    case linestyle::DashDotDot:
    case linestyle::SlantDashDot: return true;
    default: return false;
    }
}

bool CellStyle::hasVisibleBorder() const
{
    return std::any_of(borders.begin(), borders.end(), isVisible);
}

size_t CellStyleHash::operator()(const CellStyle& style) const
{
    // Mixes font, bold, number format and all four border sides, the same fields the defaulted
    // operator== compares, so equal styles hash alike.
    size_t hash = std::hash<int32_t> {}(style.font);
    auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2); };
    mix(style.bold);
    mix(std::hash<int32_t> {}(style.numberFormat));
    for (int16_t side : style.borders)
        mix(std::hash<int16_t> {}(side));
    return hash;
}

void RangeFormats::add(const RangeFormat& format)
{
    m_formats.push_back(format);
    // Resetting the prepared row makes the next resolve prepare again; if the new format covers
    // that row, its index makes the candidate list differ from m_active and the memo is dropped.
    m_preparedRow = 0;
    if (!isVisibleBorder(format))
        return;
    // The span is added, the list re-sorted and merged, touching or overlapping spans joining:
    // (1,3), (4,6), (10,12) becomes (1,6), (10,12).
    m_borderRows.emplace_back(format.rect.firstRow, format.rect.lastRow);
    std::sort(m_borderRows.begin(), m_borderRows.end());
    std::vector<std::pair<int32_t, int32_t>> merged;
    for (const auto& span : m_borderRows) {
        if (!merged.empty() && span.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    m_borderRows = std::move(merged);
}

int32_t RangeFormats::nextBorderRow(int32_t row) const
{
    // Spans are sorted and disjoint, so their last rows ascend too. With (1,6), (10,12): row 8
    // gives 10, row 11 gives 11, row 13 gives 0.
    const auto it = std::lower_bound(m_borderRows.begin(), m_borderRows.end(), row,
        [](const std::pair<int32_t, int32_t>& span, int32_t value) { return span.second < value; });
    if (it == m_borderRows.end())
        return 0;
    return std::max(row, it->first);
}

void RangeFormats::borderSpans(int32_t row, std::vector<std::pair<int32_t, int32_t>>& spans) const
{
    spans.clear();
    // Being const, this scans every format rather than the prepared row's list, so any row can be
    // asked without touching resolve's memo.
    for (const RangeFormat& format : m_formats) {
        if (isVisibleBorder(format) && row >= format.rect.firstRow && row <= format.rect.lastRow)
            spans.emplace_back(format.rect.firstColumn, format.rect.lastColumn);
    }
    std::sort(spans.begin(), spans.end());
    size_t kept = 0;
    for (const auto& span : spans) {
        // Merged in place, kept being the write index: (2,4), (5,7), (9,9) becomes (2,7), (9,9).
        if (kept > 0 && span.first <= spans[kept - 1].second + 1)
            spans[kept - 1].second = std::max(spans[kept - 1].second, span.second);
        else
            spans[kept++] = span;
    }
    spans.resize(kept);
}

void RangeFormats::prepareRow(int32_t row)
{
    m_candidate.clear();
    // Entries hold indexes into m_formats in insertion order, so compute applies them oldest first
    // and the latest wins.
    for (uint32_t i = 0; i < m_formats.size(); ++i) {
        const CellRect& rect = m_formats[i].rect;
        if (row < rect.firstRow || row > rect.lastRow)
            continue;
        uint8_t edges = 0;
        // Only border formats record edge flags; others leave 0, so a bold range's first and
        // second rows still compare equal and share the memo.
        if (m_formats[i].property == RangeFormat::Property::Border)
            edges = (row == rect.firstRow ? firstRowEdge : 0) | (row == rect.lastRow ? lastRowEdge : 0);
        m_candidate.push_back({ i, edges });
    }
    m_preparedRow = row;
    // Rows covered alike resolve alike: keep the columns worked out so far.
    if (m_candidate == m_active && !m_memoSlot.empty())
        return;
    // Swapping hands the old active list back as the next candidate buffer, keeping its capacity.
    std::swap(m_active, m_candidate);
    if (m_memoSlot.empty())
        m_memoSlot.assign(MaxColumns + 1, -1);
    for (int32_t column : m_memoColumns)
        m_memoSlot[static_cast<size_t>(column)] = -1;
    m_memoColumns.clear();
    m_memo.clear();
}

RangeFormats::Resolved RangeFormats::compute(int32_t column) const
{
    // Starts from the default style (no font, not bold, no number format, no borders); each
    // covering format overwrites its property, so of two fonts on a cell the later one and its
    // sequence remain.
    Resolved resolved;
    for (const Active& active : m_active) {
        const RangeFormat& format = m_formats[active.format];
        if (column < format.rect.firstColumn || column > format.rect.lastColumn)
            continue;
        switch (format.property) {
        case RangeFormat::Property::Bold: resolved.style.bold = format.value != 0; break;
        case RangeFormat::Property::Font:
            resolved.style.font = format.value;
            resolved.fontSequence = format.sequence;
            break;
        case RangeFormat::Property::NumberFormat: resolved.style.numberFormat = format.value; break;
        case RangeFormat::Property::Border: applyBorder(format, active.edges, column, resolved.style); break;
        }
    }
    // A border removed is no border: one style for both.
    for (int16_t& side : resolved.style.borders) {
        if (side == linestyle::None)
            side = 0;
    }
    return resolved;
}

const RangeFormats::Resolved& RangeFormats::resolve(int32_t row, int32_t column)
{
    if (row != m_preparedRow)
        prepareRow(row);
    // Expects column within 0..MaxColumns, the size of the slot table.
    int32_t& slot = m_memoSlot[static_cast<size_t>(column)];
    if (slot < 0) {
        // The first call for a column in this prepared row computes and appends its result; later
        // calls, also after a prepare that kept the memo, return the stored one.
        slot = static_cast<int32_t>(m_memo.size());
        m_memo.push_back(compute(column));
        m_memoColumns.push_back(column);
    }
    // m_memo may reallocate on a later push_back, which is why the returned reference holds only
    // until the next call.
    return m_memo[static_cast<size_t>(slot)];
}

}  // namespace vm::platform::sheet
