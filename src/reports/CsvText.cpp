/*
 * Splits UTF-16 text into CSV records with a single forward cursor. records() loops over lines,
 * and field() reads one quoted or plain field and stops before its delimiter. A line counter kept
 * in step with every line break lets errors and records name their starting line.
 */
#include "reports/CsvText.h"

#include <string>

#include "automation/AutomationError.h"
#include "automation/Text.h"

namespace vm::reports {

namespace {

[[noreturn]] void raiseMalformed(int line, std::u16string_view what)
{
    throw automation::AutomationError(automation::err::InvalidProcedureCall,
        u"CSV line " + automation::ascii(std::to_string(line)) + u": " + std::u16string(what));
}

class CsvReader {
public:
    explicit CsvReader(std::u16string_view text)
        : m_text(text)
    { }

    std::vector<CsvRecord> records()
    {
        std::vector<CsvRecord> result;
        while (m_pos < m_text.size()) {
            // Blank lines produce no record, but a trailing comma does produce an empty last
            // field, so "a,b," gives three fields.
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            CsvRecord record { m_line, {} };
            for (;;) {
                record.fields.push_back(field());
                if (m_pos < m_text.size() && m_text[m_pos] == u',') {
                    ++m_pos;
                    continue;
                }
                break;
            }
            // The cursor sits on a line end here, since field stops only at a comma, a line end or
            // the end of the text.
            if (m_pos < m_text.size())
                skipLineEnd();
            result.push_back(std::move(record));
        }
        return result;
    }

private:
    bool atLineEnd() const
    {
        // A CR ends a line only before LF or at the end of the text.
        return m_text[m_pos] == u'\n'
            || (m_text[m_pos] == u'\r' && (m_pos + 1 == m_text.size() || m_text[m_pos + 1] == u'\n'));
    }

    void skipLineEnd()
    {
        // A CR counted as a line end is followed by LF whenever another character exists, so two
        // characters are skipped.
        m_pos += m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() ? 2 : 1;
        ++m_line;
    }

    // Reads one field and stops before the comma or line end that follows it.
    CsvField field()
    {
        CsvField result;
        if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
            result.quoted = true;
            const int startLine = m_line;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    raiseMalformed(startLine, u"quoted field not closed");
                const char16_t c = m_text[m_pos++];
                if (c == u'"') {
                    if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
                        result.text += u'"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                // Line breaks inside quotes advance the counter so later records keep their true
                // line; a CR inside quotes stays in the text.
                if (c == u'\n')
                    ++m_line;
                result.text += c;
            }
            if (m_pos < m_text.size() && m_text[m_pos] != u',' && !atLineEnd())
                raiseMalformed(m_line, u"text after a closing quote");
            return result;
        }
        // A lone CR inside an unquoted field is not a line end and is kept as text.
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !atLineEnd())
            result.text += m_text[m_pos++];
        return result;
    }

    std::u16string_view m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

std::vector<CsvRecord> parseCsv(std::u16string_view text)
{
    return CsvReader(text).records();
}

}  // namespace vm::reports
