/*
 * Writes the grouped salary report. HTML_Export_Salary sets the printer, measures the page and
 * hands a SalaryRun the file writer. SalaryRun writes the style sheet first, which assigns each
 * column's CellClass. It then builds the page header from those classes and lets GroupedRun walk
 * the records through the hooks groupsBegin, detail, groupsEnd and end. Rows are counted through
 * the HtmlPagedTable base, so pages break when full. Running, group and page totals live in the
 * column formats themselves, reached through the span m_columns.
 */
#include "reports/HtmlExportSalary.h"

#include <climits>
#include <span>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Format.h"
#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "print/Orientation.h"
#include "reports/GroupedRun.h"
#include "reports/HtmlExportPage.h"
#include "reports/HtmlExportSalaryHeader.h"
#include "reports/HtmlExportText.h"
#include "reports/HtmlPagedTable.h"
#include "reports/LeadingNumber.h"
#include "reports/UniToHex.h"
#include "util/TextColumns.h"

namespace vm::reports {

using automation::CStr;
using automation::Variant;

namespace {

constexpr std::u16string_view CrLf = u"\r\n";
// Srno 9 is not a starting number: it starts serials at 1 and restarts them after each inner
// group.
constexpr int32_t RestartSerials = 9;
// Fixed heights in the request are in units of 16 twips, e.g. FixRow_Height 20 gives 320 twips.
constexpr double TwipsPerFixedUnit = 16;

// Row height in twips per browser text size; any other size gives 0, and a non-zero Row_Height
// replaces this value.
double rowHeightFor(double textSize)
{
    if (textSize == 0)
        return 232;
    if (textSize == 1)
        return 260;
    if (textSize == 2 || textSize == 3 || textSize == 4)
        return 310;
    return 0;
}

// The cell classes of the group headings.
struct GroupClasses {
    // A bare ">" closes the <td tag when no column matches the group field, so the heading then
    // has no class.
    std::u16string inner = u">";
    std::u16string outer = u">";
};

class SalaryRun final : private GroupedRun::Hooks, private HtmlPagedTable {
public:
    // Members initialise in declaration order, so m_serialColumn reads m_serial after it has
    // become 1 for Srno 9; Srno 0 or less means no serial column.
    SalaryRun(ColumnFormatList& formats, Recordset& rs, const HtmlExportSalaryRequest& request, int32_t srno)
        : m_formats(formats)
        , m_columns(formats.columns())
        , m_rs(rs)
        , m_request(request)
        , m_restart(srno == RestartSerials)
        , m_serial(srno == RestartSerials ? 1 : srno)
        , m_serialColumn(m_serial > 0)
        , m_groups(formats.columns(), formats.at(0), rs)
    { }

    void write(TextReportWriter& out, const HtmlPage& page)
    {
        m_out = &out;
        m_rowHeight = m_request.Row_Height != 0 ? m_request.Row_Height : rowHeightFor(page.textSize);
        m_usableHeight = page.usableHeightTwips;
        // e.g. ChrWidth 0 gives 6, and 5.456 gives 5.46.
        const float charWidth
            = static_cast<float>(automation::Round(m_request.ChrWidth > 0 ? m_request.ChrWidth : 6.0F, 2));
        // The style sheet must come first: it sets CellClass and GroupClass and strips GroupHeader
        // marks, which the header and every cell use. It also reports whether any group heading is
        // left.
        const bool groupHeadings = writeSalaryStyleSheet(out, m_formats, m_request);
        const auto header
            = buildSalaryHeader(out, m_formats, m_request, m_serialColumn, groupHeadings, charWidth, m_rowHeight);
        m_header = header.text;
        m_headerHeight = header.heightTwips;
        for (const auto& column : m_columns) {
            if (column.AllPageTot == u'Y')
                m_pageTotals = true;
            if (column.Dtyp != u'X')
                ++m_columnCount;
        }
        for (const auto& column : m_columns) {
            // Group fields match columns by name ignoring case; when several match, the last one's
            // class is kept.
            if (m_groups.inner().isSet() && automation::equalsIgnoreCase(column.fNM, m_groups.inner().field))
                m_classes.inner = column.CellClass;
            if (m_groups.outer().isSet() && automation::equalsIgnoreCase(column.fNM, m_groups.outer().field))
                m_classes.outer = column.CellClass;
        }
        line(m_header);
        // Usage starts from the measured header and row heights, before the fixed heights below
        // replace them, so the fixed heights affect only what is counted afterwards.
        m_used = m_headerHeight + m_rowHeight;
        if (m_request.FixHeder_Row_Height > 0)
            m_headerHeight = m_request.FixHeder_Row_Height * TwipsPerFixedUnit;
        if (m_request.FixRow_Height > 0)
            m_rowHeight = m_request.FixRow_Height * TwipsPerFixedUnit;
        // One extra row is counted before any record when any column has AllPageTot Y.
        if (m_pageTotals)
            rowWritten();
        // From here on, output comes only through the hooks GroupedRun calls.
        m_groups.run(*this);
    }

private:
    void line(std::u16string_view text) override { m_out->writeLine(text); }

    std::u16string totalCell(const ColumnFormat& column, double total) const
    {
        // CellClass ends in ">", so appending it to "<td" both names the class and closes the tag.
        return u"<td" + column.CellClass + u"<b>" + formatTotal(total, column.Frmt) + m_request.Space_Numeric
            + u"</b></td>";
    }

    void writeGroupTotal(bool inner)
    {
        std::u16string row = u"<tr>" + std::u16string(CrLf);
        if (m_serialColumn)
            row += u"<td></td>" + std::u16string(CrLf);
        for (const auto& column : m_columns) {
            if (!shownInSalaryReport(column) || column.Dtyp == u'X')
                continue;
            // A column is totalled at this level when its GTot1 (inner) or GTot2 (outer) is
            // non-empty.
            const bool totalled = !(inner ? column.GTot1 : column.GTot2).empty();
            row += totalled ? totalCell(column, inner ? column.Group1Total : column.Group2Total) : u"<td></td>";
            row += CrLf;
        }
        // Every column's total of this level is reset, shown or not, so the next group starts from
        // 0.
        for (auto& column : m_columns)
            (inner ? column.Group1Total : column.Group2Total) = 0;
        line(row + u"</tr>");
        rowWritten();
        breakPageWhenFull();
    }

    void writeInnerTotal()
    {
        writeGroupTotal(/*inner=*/true);
        // Serials restart only after inner totals, and only for Srno 9.
        if (m_restart)
            m_serial = 1;
    }

    void writeHeading(const GroupField& group, const std::u16string& headingClass, std::u16string_view afterClass)
    {
        const std::u16string value = escapeHtml(fieldText(m_rs.value(group.ordinal)));
        line(u"<tr>");
        // The heading spans m_columnCount cells. The group column's class, or a bare ">", closes
        // the tag, and afterClass opens bold, with the inner heading indented by a space.
        line(u"<td align='left' colspan = " + strText(Variant(m_columnCount)) + headingClass
            + std::u16string(afterClass) + value + u"</b></td>");
        line(u"</tr>");
        rowWritten();
        breakPageWhenFull();
    }

    void groupsEnd(bool innerEnds, bool outerEnds) override
    {
        // Inner totals are written before outer totals, so the inner group closes inside the outer
        // one.
        if (innerEnds)
            writeInnerTotal();
        if (outerEnds)
            writeGroupTotal(/*inner=*/false);
        // Option 1 breaks the page only while serials restart (Srno 9); option 2 breaks it at
        // every outer change.
        const bool restartedPage = innerEnds && m_restart && m_request.PageBrack_When_GroupChange == 1;
        if ((outerEnds && m_request.PageBrack_When_GroupChange == 2) || restartedPage)
            newPage();
    }

    void groupsBegin(bool outerBegins) override
    {
        if (outerBegins)
            writeHeading(m_groups.outer(), m_classes.outer, u"<b>");
        if (m_groups.inner().isSet())
            writeHeading(m_groups.inner(), m_classes.inner, u"<b>&nbsp;");
    }

    // The text of a cell: escaped, or as character references in a "unicode" column;
    // fitted first when it is fitted at all, so that no entity is cut in half.
    std::u16string cellText(const ColumnFormat& column, std::u16string_view text) const
    {
        return unicodeColumn(column, m_request) ? UniToHex(text) : escapeHtml(text);
    }

    static void requireValue(const ColumnFormat& column, const Variant& value)
    {
        // Raises error 94 naming the field; only N and D cells call this.
        if (value.isNull())
            throw automation::AutomationError(
                automation::err::InvalidUseOfNull, u"Invalid use of Null: the field " + column.fNM + u" is Null");
    }

    std::u16string valueCell(ColumnFormat& column, int ordinal)
    {
        const std::u16string& c = column.CellClass;
        const std::u16string& s = m_request.Space_Numeric;
        const bool left = column.Ali == u'L';
        switch (column.Dtyp) {
        case u'T': {
            const std::u16string text = fieldText(m_rs.value(ordinal));
            return left ? u"<td" + c + u" " + cellText(column, text) + u"</td>"
                        : u"<td" + c + u"&nbsp" + cellText(column, util::TxtL(text, column.Sz)) + s + u"</td>";
        }
        case u'N': {
            const Variant value = m_rs.value(ordinal);
            // The leading number is taken before the Null check and stays in m_lastNumber after
            // this cell, for the group totals of later columns in the row.
            m_lastNumber = leadingNumber(value);
            requireValue(column, value);
            const std::u16string v = escapeHtml(automation::Format(value, column.Frmt));
            // Only columns with Lt Y add to the running total, which is never reset and feeds the
            // page and final totals.
            if (column.Lt == u'Y')
                column.RunningTotal += m_lastNumber;
            return left ? u"<td" + c + u" &nbsp;" + v + u" </td>" : u"<td" + c + u" " + v + s + u"</td>";
        }
        case u'D': {
            const Variant value = m_rs.value(ordinal);
            requireValue(column, value);
            return u"<td" + c + u" " + escapeHtml(util::TxtL(automation::Format(value, column.Frmt), column.Sz))
                + u"</td>";
        }
        default: return {};
        }
    }

    void detail(bool duplicate) override
    {
        writeDetail(duplicate);
        breakPageWhenFull();
    }

    void writeDetail(bool duplicate)
    {
        // FixRow_Height goes into the height attribute as given, not converted to twips.
        line(m_request.FixRow_Height > 0 ? u"<tr valign=top height='" + CStr(Variant(m_request.FixRow_Height)) + u"'>"
                                         : std::u16string(u"<tr>"));
        bool duplicateRow = false;
        // A duplicate record blanks the serial cell, without advancing it, when any column has
        // DupPrintYN Y.
        for (const auto& column : m_columns)
            duplicateRow = duplicateRow || (duplicate && column.DupPrintYN == u"Y");
        if (m_serialColumn) {
            if (duplicateRow) {
                line(u"<td align='right'><Q class=srno> " + m_request.Space_Numeric + u"</td>");
            } else {
                line(u"<td align='right'><Q class=srno> " + strText(Variant(m_serial)) + m_request.Space_Numeric
                    + u"</td>");
                // The number is written before this check, so INT32_MAX is printed and the
                // following row raises overflow.
                if (m_serial == INT32_MAX)
                    automation::raise(automation::err::Overflow);
                ++m_serial;
            }
        }
        for (size_t i = 0; i < m_columns.size(); ++i) {
            ColumnFormat& column = m_columns[i];
            if (!shownInSalaryReport(column))
                continue;
            if (column.DupPrintYN == u"Y" && duplicate) {
                line(u"<td> &nbsp;" + util::TxtL(u"", column.Sz) + u" </td>");
                continue;
            }
            // plans() must hold one plan per column, in the same order as m_columns.
            const ColumnPlan& plan = m_groups.plans()[i];
            const std::u16string cell = valueCell(column, plan.ordinal);
            if (!cell.empty())
                line(cell);
            if (plan.innerTotal)
                column.Group1Total += column.Group1Count ? 1 : m_lastNumber;
            if (plan.outerTotal)
                column.Group2Total += column.Group2Count ? 1 : m_lastNumber;
        }
        line(u"</tr>");
        rowWritten();
    }

    std::u16string pageTotalRow() const override
    {
        std::u16string row = u"<tr>" + std::u16string(CrLf);
        if (m_serialColumn)
            row += u"<td></td>" + std::u16string(CrLf);
        for (const auto& column : m_columns) {
            if (!shownInSalaryReport(column) || column.Dtyp == u'X')
                continue;
            // The cell shows RunningTotal, the total so far across all pages, not this page's
            // share.
            if (column.AllPageTot == u'Y') {
                const std::u16string v = formatTotal(column.RunningTotal, column.Frmt);
                row += column.Ali == u'L' ? u"<td" + column.CellClass + u" " + v + u" </td>"
                                          : u"<td" + column.CellClass + u" " + v + m_request.Space_Numeric + u"</td>";
            } else {
                row += u"<td>&nbsp</td>";
            }
            row += CrLf;
        }
        return row + u"</tr>";
    }

    void breakPageWhenFull()
    {
        if (pageFull())
            breakPage();
    }

    std::u16string finalTotalCell(const ColumnFormat& column, std::u16string_view span) const
    {
        const std::u16string v = formatTotal(column.RunningTotal, column.Frmt);
        return column.Ali == u'L'
            ? u"<td" + std::u16string(span) + column.CellClass + u" &nbsp;" + v + u" </td>"
            : u"<td" + std::u16string(span) + column.CellClass + u"<b> " + v + m_request.Space_Numeric + u"</b></td>";
    }

    void writeFinalTotals()
    {
        std::u16string row = u"<tr>" + std::u16string(CrLf);
        if (m_serialColumn)
            row += u"<td></td>" + std::u16string(CrLf);
        for (const auto& column : m_columns) {
            if (!shownInSalaryReport(column) || column.Dtyp == u'X')
                continue;
            row += column.Lt == u'Y' ? finalTotalCell(column, u"") : u"<td>&nbsp</td>";
            row += CrLf;
        }
        line(row + u"</tr>");
    }

    // Wide totals on two rows, neighbours on different ones, each cell two columns wide.
    void writeStaggeredFinalTotals()
    {
        // Counts shown non-X columns without a final total; they pad the rows before the totals.
        int blanks = 0;
        for (const auto& column : m_columns) {
            if (shownInSalaryReport(column) && column.Dtyp != u'X' && column.Lt != u'Y')
                ++blanks;
        }
        const size_t parity = static_cast<size_t>(blanks % 2);
        // Example: 3 blanks gives parity 1. The first row has 2 empty cells and the totals of
        // columns at even indexes; the second has 3 empty cells and those at odd indexes. Indexes
        // count every column, hidden ones included. With no blanks, the first row's count of -1
        // writes no empty cell.
        for (const auto& [emptyCells, rowParity] :
            { std::pair { blanks - 1, 1 - parity }, std::pair { blanks, parity } }) {
            std::u16string row = u"<tr>" + std::u16string(CrLf);
            if (m_serialColumn)
                row += u"<td></td>" + std::u16string(CrLf);
            for (int i = 0; i < emptyCells; ++i)
                row += u"<td></td>";
            for (size_t i = 0; i < m_columns.size(); ++i) {
                const ColumnFormat& column = m_columns[i];
                if (shownInSalaryReport(column) && column.Dtyp != u'X' && column.Lt == u'Y' && i % 2 == rowParity)
                    row += finalTotalCell(column, u" colspan='2' ") + std::u16string(CrLf);
            }
            line(row + u"</tr>");
        }
    }

    void end(bool anyRecord) override
    {
        // The last group totals are written only when a record was read; the final totals are
        // always written.
        if (m_groups.inner().isSet() && anyRecord)
            writeGroupTotal(/*inner=*/true);
        if (m_groups.outer().isSet() && anyRecord)
            writeGroupTotal(/*inner=*/false);
        if (m_request.DoubleLine_LastTotal == 0)
            writeFinalTotals();
        else
            writeStaggeredFinalTotals();
        // Closes the font tag opened at the end of the style sheet.
        line(u"</font>");
    }

    ColumnFormatList& m_formats;
    // A view of the caller's format list, so totals and classes set here stay in the caller's
    // formats.
    std::span<ColumnFormat> m_columns;
    Recordset& m_rs;
    const HtmlExportSalaryRequest& m_request;
    bool m_restart;
    int32_t m_serial;
    bool m_serialColumn;
    GroupedRun m_groups;

    int32_t m_columnCount = 0;
    GroupClasses m_classes;

    TextReportWriter* m_out = nullptr;
    double m_lastNumber = 0;
};

}  // namespace

HtmlExportResult HTML_Export_Salary(ColumnFormatList& formats, Recordset& Rs, const HtmlExportSalaryRequest& request,
    int32_t Srno, std::u16string& PortraitLansscape)
{
    // The printer is set before measureHtmlPage, so the page is measured in the requested
    // orientation and paper.
    print::SetPrinterOrientation(PortraitLansscape, request.Page_Size);
    const auto target = platform::fs::mapPath(request.HTML_FileName);
    // Hosts see an empty format list delete the old report; any other run replaces it
    // only once the new one is complete.
    if (formats.formatCount() == 0) {
        deleteExistingFile(target);
        return HtmlExportResult::NoColumns;
    }
    const HtmlPage page = measureHtmlPage(/*extraBottomInches=*/0.25, PortraitLansscape);
    SalaryRun run(formats, Rs, request, Srno);
    TextReportWriter writer(target, LineEncoding::HtmlPage);
    run.write(writer, page);
    // Reached only when write returns without raising.
    writer.commit();
    return HtmlExportResult::Written;
}

}  // namespace vm::reports
