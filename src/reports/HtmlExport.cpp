/*
 * Writes a recordset as an HTML report laid out by column formats: a style block, a header of
 * titles and a bordered heading row, one table row per record, group headings and group total
 * rows, page total rows, and a closing total row. HTML_Export builds an HtmlExportRun, calls
 * prepare with the measured page, then write, then commits the writer. prepare sizes characters
 * and rows and builds the header text, so it must come before write. write hands itself to a
 * GroupedRun, whose walk calls groupsEnd, groupsBegin, detail and end in report order. Group and
 * running totals are kept in the column formats themselves, added to per detail row and reset by
 * each group total row.
 */
#include "reports/HtmlExport.h"

#include <array>
#include <span>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Format.h"
#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "reports/GroupedRun.h"
#include "reports/HtmlExportPage.h"
#include "reports/HtmlExportText.h"
#include "reports/HtmlPagedTable.h"
#include "reports/LeadingNumber.h"
#include "reports/TextReportWriter.h"
#include "util/TextColumns.h"

namespace vm::reports {

using automation::Variant;

namespace {

constexpr std::u16string_view CrLf = u"\r\n";
// Opens the report's body text and stands in for a title whose font name is empty.
constexpr std::u16string_view DefaultFontTag = u"<font face='Arial Narrow'>";

// The row heights (twips) and the widening of a character for the browser's text sizes
// 0 to 4; any other size has no row height, hence no page breaks.
struct TextSizeRow {
    double heightTwips;
    float extraWidth;
};
// Example: text size 2 widens each character by 1.5 (6 becomes 7.5) and gives rows of 310 twips.
constexpr std::array<TextSizeRow, 5> TextSizeRows { { { 230, 0 }, { 260, 1 }, { 310, 1.5F }, { 310, 2 },
    { 310, 2.5F } } };

// The width is the text of the given float; the title table passes border "0" and the data table
// passes border "1".
std::u16string tableStart(float width, std::u16string_view border)
{
    return u" <table  width = '" + strText(Variant(width)) + u"' border='" + std::u16string(border)
        + u"' cellpadding='0' cellspacing='0'  style='border-collapse: collapse;   id='AutoNumber1'  "
          u"bordercolor='#000000'  height='10'>"
        + std::u16string(CrLf);
}

// Columns typed 'X' or 'x' get no heading cell, value cell or total cell, and are left out of the
// visible column count.
bool hidden(const ColumnFormat& column)
{
    return column.Dtyp == u'X' || column.Dtyp == u'x';
}

// Which total row a group total is written in: each has its own closing tags.
enum class TotalRow { InnerBeforeOuter, Inner, Outer, InnerAtEnd, OuterAtEnd };

// Which group heading writeHeading writes.
enum class Level { Inner, Outer };

// The font tags of the group headings.
struct GroupFonts {
    std::u16string inner;
    std::u16string outer;
};

// Privately implements the walk's hooks and the paged table, so only this class drives them; the
// row height, usable height, header text and height, running height and page-total flag it uses
// come from HtmlPagedTable.
class HtmlExportRun final : private GroupedRun::Hooks, private HtmlPagedTable {
public:
    // A serial column is written only when srno is above 0; m_groups takes its group fields from
    // the columns' GTot1 and GTot2.
    HtmlExportRun(std::span<ColumnFormat> columns, const ColumnFormat& firstFormat, Recordset& rs,
        const HtmlExportRequest& request, int32_t srno)
        : m_columns(columns)
        , m_rs(rs)
        , m_request(request)
        , m_serial(srno)
        , m_serialColumn(srno > 0)
        , m_groups(columns, firstFormat, rs)
    { }

    void prepare(const HtmlPage& page)
    {
        // Example: ChrWidth 0 and text size 3 give 6 + 2 = 8 per character and 310-twip rows.
        m_charWidth = m_request.ChrWidth > 0 ? m_request.ChrWidth : 6.0F;
        // Only a whole size from 0 to 4 sets the row height; a fractional size such as 1.5 falls
        // through like an out-of-range one.
        if (page.textSize >= 0 && page.textSize < TextSizeRows.size()
            && page.textSize == static_cast<int>(page.textSize)) {
            const auto& row = TextSizeRows[static_cast<size_t>(page.textSize)];
            m_charWidth += row.extraWidth;
            m_rowHeight = row.heightTwips;
        }
        m_usableHeight = page.usableHeightTwips;
        // Page totals are on when any column has AllPageTot 'Y'; only visible columns count toward
        // the colspan of group headings.
        for (const auto& column : m_columns) {
            if (column.AllPageTot == u'Y')
                m_pageTotals = true;
            if (!hidden(column))
                ++m_columnCount;
        }
        // A group heading takes the font of the last column whose field name equals the group
        // field exactly (case counts); with no such column its font tag stays empty.
        for (const auto& column : m_columns) {
            if (m_groups.inner().isSet() && column.fNM == m_groups.inner().field)
                m_fonts.inner = column.FontTag;
            if (m_groups.outer().isSet() && column.fNM == m_groups.outer().field)
                m_fonts.outer = column.FontTag;
        }
        // Built last because it needs the character width and row height set above.
        buildHeader();
    }

    void write(TextReportWriter& out)
    {
        // Set first because every line() call writes through it.
        m_out = &out;
        for (const std::u16string_view text : { u"<STYLE TYPE  = 'text/css'>", u"p{", u"    font-family:Arial Narrow;",
                 u"    margin-top: 1;", u"    margin-bottom:1;", u"    }", u"</STYLE>" })
            line(text);
        line(DefaultFontTag);
        line(m_header);
        // Example: two titles at 260 twips give a header height of 3 × 260 = 780 (two titles plus
        // the heading row); with page totals on, one more row is reserved, giving 1040.
        m_used = m_headerHeight + (m_pageTotals ? m_rowHeight : 0);
        // The walk starts at the recordset's current record and moves it to its end.
        m_groups.run(*this);
    }

private:
    void line(std::u16string_view text) override { m_out->writeLine(text); }

    void buildHeader()
    {
        const std::array<const std::u16string*, 5> titles { &m_request.Tital1, &m_request.Tital2, &m_request.Tital3,
            &m_request.Tital4, &m_request.Tital5 };
        const std::array<const std::u16string*, 5> fonts { &m_request.TFontNM1, &m_request.TFontNM2,
            &m_request.TFontNM3, &m_request.TFontNM4, &m_request.TFontNM5 };
        float width = 0;
        // Mode 0 writes titles as bare paragraphs and leaves width at 0, which the data table then
        // also gets.
        if (m_request.CenterHeder1Right2 == 0) {
            for (const auto* title : titles) {
                if (title->empty())
                    continue;
                m_header += u"<p><b>" + *title + u"</b></p>" + std::u16string(CrLf);
                m_headerHeight += m_rowHeight;
            }
        } else {
            const std::u16string_view align = m_request.CenterHeder1Right2 == 1 ? u"align='center'" : u"align='right'";
            // Example: a serial column and columns of Sz 10 and 8 at 7 per character give 6 × 7 +
            // 18 × 7 = 168; hidden columns' sizes count too.
            width = m_serialColumn ? 6 * m_charWidth : 0;
            for (const auto& column : m_columns)
                width += static_cast<float>(column.Sz) * m_charWidth;
            m_header = tableStart(width, u"0") + u"<td>" + std::u16string(CrLf);
            for (size_t k = 0; k < titles.size(); ++k) {
                if (titles[k]->empty())
                    continue;
                // Each title row uses its own font name, or the default font tag when that name is
                // empty.
                const std::u16string fontTag
                    = fonts[k]->empty() ? std::u16string(DefaultFontTag) : u"<font face='" + *fonts[k] + u"'>";
                m_header += u"<p " + std::u16string(align) + u">" + fontTag + u"<b>" + *titles[k] + u"</b></font></p>"
                    + std::u16string(CrLf);
                m_headerHeight += m_rowHeight;
            }
            m_header += u"</td>" + std::u16string(CrLf);
        }
        m_header += tableStart(width, u"1") + u"<tr>" + std::u16string(CrLf);
        // The serial heading borrows the first column's font tag.
        if (m_serialColumn)
            m_header
                += u"<td>" + m_columns.front().FontTag + u"<b>&nbsp;#&nbsp;</b></font></td>" + std::u16string(CrLf);
        for (const auto& column : m_columns)
            m_header += headingCell(column);
        m_header += u"</tr>" + std::u16string(CrLf);
        m_headerHeight += m_rowHeight;
    }

    // Text and number headings align by Ali ('L' left, anything else right); date headings are
    // always left; other types give no cell. Example: Sz 12 at 6 per character gives width 72.
    std::u16string headingCell(const ColumnFormat& column) const
    {
        const std::u16string n = strText(Variant(static_cast<float>(column.Sz) * m_charWidth));
        const std::u16string& f = column.FontTag;
        const std::u16string& h = column.fHeder;
        const bool left = column.Ali == u'L';
        std::u16string cell;
        switch (column.Dtyp) {
        case u'T':
            cell = left
                ? u"<td width=" + n + u"  >&nbsp;&nbsp;" + f + u"<b>" + h + u"</b>&nbsp;</Font></td>"
                : u"<td align='right' width=" + n + u" >&nbsp;" + f + u"<b>" + h + u"</b>&nbsp;&nbsp;</Font></td>";
            break;
        case u'N':
            cell = left
                ? u"<td width=" + n + u">&nbsp;&nbsp;" + f + u"<b>" + h + u"</b>&nbsp;&nbsp;</Font></td>"
                : u"<td align='right' width=" + n + u">&nbsp;" + f + u"<b>" + h + u"</b>&nbsp;&nbsp;</Font></td>";
            break;
        case u'D': cell = u"<td width=" + n + u">&nbsp;&nbsp;" + f + u"<b>" + h + u"&nbsp;</b></Font></td>"; break;
        default: return {};
        }
        return cell + std::u16string(CrLf);
    }

    // Inner kinds read GTot1 and Group1Total, outer kinds GTot2 and Group2Total; the kinds differ
    // only in how the cell's tags close. Columns not totalled at that level get an empty cell.
    std::u16string totalRow(TotalRow kind)
    {
        const bool inner
            = kind == TotalRow::InnerBeforeOuter || kind == TotalRow::Inner || kind == TotalRow::InnerAtEnd;
        std::u16string row = u"<tr>" + std::u16string(CrLf);
        if (m_serialColumn)
            row += u"<td align='right'></td>" + std::u16string(CrLf);
        for (auto& column : m_columns) {
            if (hidden(column))
                continue;
            if ((inner ? column.GTot1 : column.GTot2).empty()) {
                row += u"<td></td>" + std::u16string(CrLf);
                continue;
            }
            const std::u16string& f = column.FontTag;
            const std::u16string v = formatTotal(inner ? column.Group1Total : column.Group2Total, column.Frmt);
            row += column.Ali == u'L' ? u"<td align='left'>" : u"<td align='right'>";
            switch (kind) {
            case TotalRow::InnerBeforeOuter: row += u"<b>" + f + v + u"&nbsp;&nbsp;</b></Font></td>"; break;
            case TotalRow::Inner:
            case TotalRow::InnerAtEnd: row += u"<b>" + f + v + u"&nbsp;&nbsp;</b></td>"; break;
            case TotalRow::Outer: row += f + u"<b>" + v + u"&nbsp;&nbsp;</b></Font></td>"; break;
            case TotalRow::OuterAtEnd: row += f + u"<b>" + v + u"&nbsp;&nbsp;</b></td>"; break;
            }
            row += CrLf;
        }
        // Reset only after the row is built, and for every column including hidden ones, so the
        // next group of this level starts from zero.
        for (auto& column : m_columns)
            (inner ? column.Group1Total : column.Group2Total) = 0;
        return row + u"</tr>";
    }

    // Total rows count toward the page height but never trigger a break; only detail() checks for
    // a full page.
    void writeTotalRow(TotalRow kind)
    {
        line(totalRow(kind));
        rowWritten();
    }

    void writeHeading(Level level, bool afterOuter)
    {
        const GroupField& group = level == Level::Outer ? m_groups.outer() : m_groups.inner();
        const std::u16string& fontTag = level == Level::Outer ? m_fonts.outer : m_fonts.inner;
        // Reads the record that begins the group, since the walk calls groupsBegin before that
        // record's detail and before moving on.
        const std::u16string value = escapeHtml(fieldText(m_rs.value(group.ordinal)));
        const std::u16string start = u"<td align='left' colspan = " + strText(Variant(m_columnCount));
        line(u"<tr>");
        if (level == Level::Outer)
            line(start + u"><b>" + fontTag + value + u"</b></Font></td>");
        else
            line(start + u">" + fontTag + u"<b>" + value + (afterOuter ? u"</b></font></td>" : u"</b></td>"));
        line(u"</tr>");
        rowWritten();
    }

    // The walk never ends an outer group without its inner one when an inner level is set, so
    // inner totals are written above outer totals; with no inner level only the outer row is
    // written.
    void groupsEnd(bool innerEnds, bool outerEnds) override
    {
        if (!outerEnds)
            writeTotalRow(TotalRow::Inner);
        else if (innerEnds)
            writeTotalRow(TotalRow::InnerBeforeOuter);
        if (outerEnds)
            writeTotalRow(TotalRow::Outer);
    }

    void groupsBegin(bool outerBegins) override
    {
        // When outerBegins is false the walk has only seen an inner key change, so the inner level
        // is set.
        if (outerBegins)
            writeHeading(Level::Outer, /*afterOuter=*/true);
        if (m_groups.inner().isSet())
            writeHeading(Level::Inner, /*afterOuter=*/outerBegins);
    }

    // A number or date column cannot show a Null: its formatted text would be Null.
    static void requireValue(const ColumnFormat& column, const Variant& value)
    {
        if (value.isNull())
            throw automation::AutomationError(
                automation::err::InvalidUseOfNull, u"Invalid use of Null: the field " + column.fNM + u" is Null");
    }

    // The page is checked after each detail row, so a break falls between records.
    void detail(bool duplicate) override
    {
        writeDetail(duplicate);
        if (pageFull())
            breakPage();
    }

    void writeDetail(bool duplicate)
    {
        line(u"<tr>");
        if (m_serialColumn) {
            line(u"<td align='right'> " + strText(Variant(m_serial)) + u"&nbsp;&nbsp;</td>");
            // The row holding INT32_MAX is written first; Overflow is then raised before the
            // number could wrap.
            if (m_serial == INT32_MAX)
                automation::raise(automation::err::Overflow);
            ++m_serial;
        }
        for (size_t i = 0; i < m_columns.size(); ++i) {
            ColumnFormat& column = m_columns[i];
            // A repeated key blanks the column's cell and also skips its group totals for this
            // row.
            if (column.DupPrintYN == u"Y" && duplicate) {
                line(u"<td>&nbsp;&nbsp;" + util::TxtL(u"", column.Sz) + u"&nbsp;</td>");
                continue;
            }
            // Plans follow column order and exist from the start of run(), which is the only
            // caller of this method.
            const ColumnPlan& plan = m_groups.plans()[i];
            writeValueCell(column, plan.ordinal);
            // With GroupNCount set each row adds 1, counting records; otherwise it adds
            // m_lastNumber, for a numeric column the number just read, e.g. 12.5 adds 12.5.
            if (plan.innerTotal)
                column.Group1Total += column.Group1Count ? 1 : m_lastNumber;
            if (plan.outerTotal)
                column.Group2Total += column.Group2Count ? 1 : m_lastNumber;
        }
        line(u"</tr>");
        rowWritten();
    }

    void writeValueCell(ColumnFormat& column, int ordinal)
    {
        const std::u16string& f = column.FontTag;
        const bool left = column.Ali == u'L';
        switch (column.Dtyp) {
        case u'T': {
            // Fitted before it is escaped, so that an entity is never cut in half.
            const std::u16string t = escapeHtml(util::TxtL(fieldText(m_rs.value(ordinal)), column.Sz));
            line(left ? u"<td>&nbsp;&nbsp;" + f + t + u"&nbsp;</font></td>"
                      : u"<td align='right'>&nbsp" + f + t + u"&nbsp;&nbsp;</font></td>");
            break;
        }
        case u'N': {
            const Variant value = m_rs.value(ordinal);
            // Set before the Null check, and used for totals instead of the formatted text.
            m_lastNumber = leadingNumber(value);
            requireValue(column, value);
            const std::u16string v = escapeHtml(automation::Format(value, column.Frmt));
            line(left ? u"<td>&nbsp;&nbsp; " + f + v + u"&nbsp;</font></td>"
                      : u"<td align='right'>&nbsp;" + f + v + u"&nbsp;&nbsp;</font></td>");
            // Only columns with Lt 'Y' add to the running total that page and closing total rows
            // show.
            if (column.Lt == u'Y')
                column.RunningTotal += m_lastNumber;
            break;
        }
        case u'D': {
            const Variant value = m_rs.value(ordinal);
            requireValue(column, value);
            // Dates are formatted, then fitted to Sz, then escaped.
            const std::u16string d = util::TxtL(automation::Format(value, column.Frmt), column.Sz);
            line(u"<td>&nbsp;&nbsp;" + f + escapeHtml(d) + u"</font></td>");
            break;
        }
        default: break;
        }
    }

    // Shows RunningTotal for AllPageTot 'Y' columns; that total grows only for columns with Lt
    // 'Y', and it is not reset here.
    std::u16string pageTotalRow() const override
    {
        std::u16string row = u"<tr>" + std::u16string(CrLf);
        if (m_serialColumn)
            row += u"<td align='right'></td>" + std::u16string(CrLf);
        for (const auto& column : m_columns) {
            if (hidden(column))
                continue;
            if (column.AllPageTot != u'Y') {
                row += u"<td align='right'>&nbsp</td>" + std::u16string(CrLf);
                continue;
            }
            const std::u16string& f = column.FontTag;
            const std::u16string v = formatTotal(column.RunningTotal, column.Frmt);
            row += column.Ali == u'L' ? u"<td>&nbsp;&nbsp; " + f + v + u"&nbsp;</font></td>"
                                      : u"<td align='right'>&nbsp;" + f + v + u"&nbsp;&nbsp;</font></td>";
            row += CrLf;
        }
        return row + u"</tr>";
    }

    // Right-aligned total cells are bold, left-aligned ones are not; columns without Lt 'Y' get a
    // blank cell.
    std::u16string finalTotalRow() const
    {
        std::u16string row = u"<tr>" + std::u16string(CrLf);
        if (m_serialColumn)
            row += u"<td align='right'></td>" + std::u16string(CrLf);
        for (const auto& column : m_columns) {
            if (hidden(column))
                continue;
            if (column.Lt != u'Y') {
                row += u"<td align='right'>&nbsp</td>" + std::u16string(CrLf);
                continue;
            }
            const std::u16string& f = column.FontTag;
            const std::u16string v = formatTotal(column.RunningTotal, column.Frmt);
            row += column.Ali == u'L' ? u"<td>&nbsp;&nbsp;" + f + v + u"&nbsp;</Font></td>"
                                      : u"<td align='right'><b>&nbsp;" + f + v + u"&nbsp;&nbsp;</b></Font></td>";
            row += CrLf;
        }
        return row + u"</tr>";
    }

    void end(bool anyRecord) override
    {
        // With no record no group began, so no group total row is written; the closing total row
        // still is.
        if (m_groups.inner().isSet() && anyRecord)
            writeTotalRow(TotalRow::InnerAtEnd);
        if (m_groups.outer().isSet() && anyRecord)
            writeTotalRow(TotalRow::OuterAtEnd);
        line(finalTotalRow());
        // Closes the font tag that write opened before the header.
        line(u"</font>");
    }

    std::span<ColumnFormat> m_columns;
    Recordset& m_rs;
    const HtmlExportRequest& m_request;
    // The next serial number to write.
    int32_t m_serial;
    bool m_serialColumn;
    GroupedRun m_groups;

    float m_charWidth = 6;
    int32_t m_columnCount = 0;
    GroupFonts m_fonts;

    TextReportWriter* m_out = nullptr;
    // The leading number of the most recent numeric value read.
    double m_lastNumber = 0;
};

}  // namespace

HtmlExportResult HTML_Export(ColumnFormatList& formats, Recordset& Rs, const HtmlExportRequest& request, int32_t Srno,
    std::u16string& PortraitLansscape)
{
    // An empty format list deletes the file and returns NoColumns before any page measuring or
    // column lookup.
    const auto target = platform::fs::mapPath(request.HTML_FileName);
    // Hosts see an empty format list delete the old report; any other run replaces it
    // only once the new one is complete.
    if (formats.formatCount() == 0) {
        deleteExistingFile(target);
        return HtmlExportResult::NoColumns;
    }
    HtmlExportRun run(formats.columns(), formats.at(0), Rs, request, Srno);
    // prepare reads the text size and usable height from the measured page.
    run.prepare(measureHtmlPage(/*extraBottomInches=*/0.5, PortraitLansscape));
    TextReportWriter writer(target, LineEncoding::HtmlPage);
    run.write(writer);
    // An error raised during write leaves the commit unreached.
    writer.commit();
    return HtmlExportResult::Written;
}

}  // namespace vm::reports
