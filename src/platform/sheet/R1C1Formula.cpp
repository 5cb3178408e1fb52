/*
 * Rewrites an R1C1 formula into A1 form for a given home cell in one left-to-right pass.
 * Converter::run copies characters to the output, passing quoted text through copyQuoted
 * unchanged. At each position not preceded by a name character it tries readReference, which reads
 * an optional R part and then an optional C part with readPart. A reference found goes to
 * writeReference, which resolves relative offsets against the home cell, checks them against the
 * sheet's limits and writes either one cell or a whole-row or whole-column range. Anything that
 * does not read as a reference is copied as it is.
 */
#include "platform/sheet/R1C1Formula.h"

#include <optional>

#include "automation/Text.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/SheetError.h"

namespace vm::platform::sheet {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(char16_t c)
{
    // Any code unit at or above 0x80 counts as a letter, so a non-ASCII name character also blocks
    // a reference next to it.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0x80;
}

// Characters that continue a name: a reference never touches one of them, so that
// "ROUND(" or "RC_total" are left as they are.
bool continuesName(char16_t c)
{
    return isLetter(c) || isDigit(c) || c == u'_' || c == u'.' || c == u'\\' || c == u'(';
}

// One axis of a reference: "R", "R[-2]", "R5".
struct Part {
    bool present = false;
    Anchor anchor = Anchor::Relative;
    long long value = 0;  // the offset when relative, the row or column when absolute

    // Example: R[-2] in row 7 resolves to 5; R5 resolves to 5 from any row.
    long long resolve(long long here) const { return anchor == Anchor::Absolute ? value : here + value; }
};

// Reads "[n]" or "n" after the axis letter; a bare letter is offset 0.
std::optional<Part> readPart(std::u16string_view text, size_t& pos)
{
    // At most eight digits are read. A longer number fails the reference: in brackets because no
    // ']' follows the eighth digit, bare because the next digit continues a name.
    constexpr size_t maxDigits = 8;
    Part part { .present = true };
    if (pos < text.size() && text[pos] == u'[') {
        size_t i = pos + 1;
        bool negative = false;
        // A sign is taken only inside brackets; R[+3] and R[3] are the same.
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            negative = text[i++] == u'-';
        const size_t digitsStart = i;
        while (i < text.size() && isDigit(text[i]) && i - digitsStart < maxDigits)
            part.value = part.value * 10 + (text[i++] - u'0');
        // "R[]", a missing ']' or any other character before it gives no reference, and run then
        // copies the text unchanged.
        if (i == digitsStart || i >= text.size() || text[i] != u']')
            return std::nullopt;
        if (negative)
            part.value = -part.value;
        pos = i + 1;
        return part;
    }
    const size_t digitsStart = pos;
    while (pos < text.size() && isDigit(text[pos]) && pos - digitsStart < maxDigits)
        part.value = part.value * 10 + (text[pos++] - u'0');
    // Digits without brackets make the part absolute; no digits leave it relative with offset 0,
    // so a bare R is the home row.
    if (pos > digitsStart)
        part.anchor = Anchor::Absolute;
    return part;
}

struct Reference {
    Part row;
    Part column;
    size_t begin = 0;
    size_t end = 0;
};

bool isAxis(std::u16string_view text, size_t pos, char16_t upper)
{
    // upper plus the case distance is the lower-case letter, so R or r and C or c all match.
    return pos < text.size() && (text[pos] == upper || text[pos] == upper + (u'a' - u'A'));
}

// A reference starting at `pos`, which does not follow a name character.
std::optional<Reference> readReference(std::u16string_view text, size_t pos)
{
    Reference ref { .begin = pos };
    // The row part must come first: "C2R3" reads C2, then fails because the R after it continues a
    // name.
    if (isAxis(text, pos, u'R')) {
        auto part = readPart(text, ++pos);
        if (!part)
            return std::nullopt;
        ref.row = *part;
    }
    if (isAxis(text, pos, u'C')) {
        auto part = readPart(text, ++pos);
        if (!part)
            return std::nullopt;
        ref.column = *part;
    }
    // In "ROUND(" the R reads as a bare row, but 'O' follows and continues a name; in "RC_total",
    // '_' follows. Both fail here.
    if ((!ref.row.present && !ref.column.present) || (pos < text.size() && continuesName(text[pos])))
        return std::nullopt;
    ref.end = pos;
    return ref;
}

class Converter {
public:
    Converter(std::u16string_view formula, int32_t row, int32_t column)
        : m_formula(formula)
        , m_row(row)
        , m_column(column)
    { }

    std::u16string run()
    {
        size_t pos = 0;
        while (pos < m_formula.size()) {
            const char16_t c = m_formula[pos];
            if (c == u'"' || c == u'\'') {
                pos = copyQuoted(pos);
                continue;
            }
            // A '(' before does not block a reference, so SUM(RC) converts; any other name
            // character does, so the R in "AR5" is copied.
            const bool afterName = pos > 0 && continuesName(m_formula[pos - 1]) && m_formula[pos - 1] != u'(';
            const auto ref = afterName ? std::nullopt : readReference(m_formula, pos);
            if (!ref) {
                m_out += c;
                ++pos;
                continue;
            }
            pos = writeReference(*ref);
        }
        return std::move(m_out);
    }

private:
    // Copies a literal up to its closing quote; a doubled quote stays inside it.
    size_t copyQuoted(size_t pos)
    {
        // For 'It''s' the doubled quote is copied and scanning goes on; an unclosed quote copies
        // the rest of the formula.
        const char16_t quote = m_formula[pos];
        m_out += quote;
        ++pos;
        while (pos < m_formula.size()) {
            m_out += m_formula[pos];
            if (m_formula[pos++] != quote)
                continue;
            if (pos < m_formula.size() && m_formula[pos] == quote) {
                m_out += quote;
                ++pos;
                continue;
            }
            break;
        }
        return pos;
    }

    // Writes the reference (and, for whole rows or columns, the other end of its range)
    // and returns where the formula goes on.
    size_t writeReference(const Reference& ref)
    {
        // Both parts give one cell; the anchors go along so each absolute axis is written with
        // '$'.
        if (ref.row.present && ref.column.present) {
            const auto row = resolve(ref, ref.row, m_row, MaxRows);
            const auto column = resolve(ref, ref.column, m_column, MaxColumns);
            append(a1Reference(row, column, ref.row.anchor, ref.column.anchor));
            return ref.end;
        }
        // A whole row or column: "R2" alone is "$2:$2", "R2:R4" is "$2:$4".
        std::optional<Reference> other;
        // A partner joins only if it is of the same kind: "R2:C3" writes "$2:$2" and returns at
        // the ':', after which run converts "C3" on its own, giving "$2:$2:$C:$C".
        if (ref.end < m_formula.size() && m_formula[ref.end] == u':') {
            other = readReference(m_formula, ref.end + 1);
            if (other && (other->row.present != ref.row.present || other->column.present != ref.column.present))
                other.reset();
        }
        const Reference& last = other ? *other : ref;
        append(wholeLine(ref) + ":" + wholeLine(last));
        return last.end;
    }

    std::string wholeLine(const Reference& ref)
    {
        if (ref.row.present) {
            const auto row = resolve(ref, ref.row, m_row, MaxRows);
            // Example in row 7: R[1] gives "8", R2 gives "$2".
            return (ref.row.anchor == Anchor::Absolute ? "$" : "") + std::to_string(row);
        }
        const auto column = resolve(ref, ref.column, m_column, MaxColumns);
        return (ref.column.anchor == Anchor::Absolute ? "$" : "") + columnName(column);
    }

    // The error quotes the reference exactly as written, such as "R[-9]C", together with the home
    // cell.
    int32_t resolve(const Reference& ref, const Part& part, int32_t here, int32_t limit)
    {
        const long long value = part.resolve(here);
        if (value < 1 || value > limit)
            raiseReferenceOutsideSheet(m_formula.substr(ref.begin, ref.end - ref.begin), m_row, m_column);
        return static_cast<int32_t>(value);
    }

    void append(const std::string& ascii) { m_out.append(ascii.begin(), ascii.end()); }

    std::u16string_view m_formula;
    int32_t m_row;
    int32_t m_column;
    std::u16string m_out;
};

}  // namespace

std::u16string r1c1ToA1(std::u16string_view formula, int32_t row, int32_t column)
{
    // The home cell is checked before conversion starts.
    checkCell(row, column);
    return Converter(formula, row, column).run();
}

}  // namespace vm::platform::sheet
