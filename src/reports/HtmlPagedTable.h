#pragma once

#include <string>
#include <string_view>

namespace vm::reports {

/// The page bookkeeping of the HTML reports' tables: the rows fill the height the browser
/// prints on one page (in twips), and a page that is full ends with its total row when
/// the report keeps page totals, closes the table, breaks the page, and opens the next
/// one with the heading and the carried total row.
class HtmlPagedTable {
public:
    static constexpr std::u16string_view PageBreakLine = u"<p style = page-break-after:always> </p>";

    virtual ~HtmlPagedTable() = default;

protected:
    /// Writes one line of the report.
    virtual void line(std::u16string_view text) = 0;
    /// The row of the totals so far, for the foot of a page and the head of the next.
    virtual std::u16string pageTotalRow() const = 0;

    /// Counts a row written.
    void rowWritten() { m_used += m_rowHeight; }
    bool pageFull() const { return m_usableHeight < m_used; }

    /// The next page, with the totals carried over when the report keeps them. The total
    /// row at the foot of the full page counts on the new one too, as it always has.
    void breakPage()
    {
        m_used = m_headerHeight;
        if (m_pageTotals) {
            line(pageTotalRow());
            m_used += m_rowHeight;
        }
        line(u"</table> ");
        line(PageBreakLine);
        line(m_header);
        if (m_pageTotals) {
            line(pageTotalRow());
            m_used += m_rowHeight;
        }
    }

    /// The next page, the table headed again, nothing carried.
    void newPage()
    {
        line(u"</table> ");
        line(PageBreakLine);
        line(m_header);
        m_used = m_headerHeight;
    }

    double m_rowHeight = 0;  // of one row
    double m_usableHeight = 0;  // that rows may fill on a page
    double m_headerHeight = 0;  // of the heading that opens every page
    double m_used = 0;  // of the page so far
    std::u16string m_header;
    bool m_pageTotals = false;
};

}  // namespace vm::reports
