#include "reports/TextReport.h"

#include <limits>
#include <optional>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Format.h"
#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Ui.h"
#include "reports/GroupedRun.h"
#include "reports/LeadingNumber.h"
#include "reports/TextReportLines.h"
#include "reports/TextReportWriter.h"
#include "util/CharacterFilter.h"
#include "util/TextColumns.h"

namespace vm::reports {

using automation::CStr;
using automation::Variant;

namespace {

constexpr std::u16string_view FormFeed = u"\f";

std::u16string_view pitchCode(const util::DOSEFONTcHR& codes, uint8_t pitch)
{
    switch (pitch) {
    case 136: return codes.Con;
    case 96: return codes.C96;
    case 80: return codes.C80;
    default: return {};
    }
}

// Whether a group level's headings are bold.
struct GroupBold {
    bool inner = false;
    bool outer = false;
};

class TextReportRun final : private GroupedRun::Hooks {
public:
    TextReportRun(std::span<ColumnFormat> columns, const ColumnFormat& firstFormat, const util::DOSEFONTcHR& codes,
        Recordset& rs, const TextReportRequest& request, int32_t srno)
        : m_columns(columns)
        , m_codes(codes)
        , m_rs(rs)
        , m_request(request)
        , m_srno(srno)
        , m_serial(srno > 0 ? SerialColumn::Yes : SerialColumn::No)
        , m_groups(columns, firstFormat, rs)
    {
        m_heading = headingLine(m_columns, m_serial);
        for (const auto& column : m_columns) {
            if (column.AllPageTot == u'Y')
                m_pageTotals = true;
            if (column.BoldGroup1 == u'Y')
                m_bold.inner = true;
            if (column.BoldGroup2 == u'Y')
                m_bold.outer = true;
        }
    }

    // The group field that the data lacks, if any (the inner one is tested first).
    std::optional<std::u16string> missingGroupField() { return m_groups.missingGroupField(); }

    void write(TextReportWriter& out)
    {
        m_out = &out;
        writeHeader();
        m_rs.MoveFirst();
        m_groups.run(*this);
    }

    int32_t nextSerial() const { return m_srno; }

private:
    void line(std::u16string_view text) { m_out->writeLine(text); }

    std::u16string rule() const { return std::u16string(m_width, u'-'); }

    std::u16string pageLine() const
    {
        const std::u16string pageNumber = u"Page No # " + automation::Format(Variant(m_page), u"0000");
        const auto width = static_cast<int64_t>(m_width) - static_cast<int64_t>(m_request.Tital5.size());
        if (width < 0)
            automation::raise(automation::err::InvalidProcedureCall);
        if (width > std::numeric_limits<int16_t>::max())
            automation::raise(automation::err::Overflow);
        return m_codes.Bon + m_request.Tital5 + m_codes.Boff + util::TxtR(pageNumber, static_cast<int16_t>(width));
    }

    // Titles, page line and ruled heading, written as one line.
    void writePageHead()
    {
        line(m_titleBlock + pageLine() + u"\r\n" + rule() + u"\r\n" + m_codes.Bon + m_heading + m_codes.Boff + u"\r\n"
            + rule());
        m_lineCount = m_headerLines;
    }

    void writeHeader()
    {
        line(std::u16string(17, u' ') + std::u16string(pitchCode(m_codes, m_request.C_80_96_136)));
        m_width = m_heading.size();
        m_headerLines = 4;
        if (!m_request.Tital1.empty()) {
            m_titleBlock += m_codes.BBon + m_request.Tital1 + m_codes.BBoff + u"\r\n";
            ++m_headerLines;
        }
        for (const auto* title : { &m_request.Tital2, &m_request.Tital3, &m_request.Tital4 }) {
            if (!title->empty()) {
                m_titleBlock += m_codes.Bon + *title + m_codes.Boff + u"\r\n";
                ++m_headerLines;
            }
        }
        writePageHead();
    }

    void writeGroupHeading(const GroupField& group, bool bold)
    {
        const std::u16string value = util::withoutControlCharacters(automation::Format(m_rs.value(group.ordinal)));
        line(bold ? m_codes.Bon + value + m_codes.Boff : value);
        m_lineCount += 1;
    }

    void writeInnerTotals()
    {
        const auto totals = takeGroupTotals(m_columns, GroupLevel::Inner, m_serial);
        line(totals.rule);
        line(totals.total);
        line(totals.rule);
    }

    void writeOuterTotals()
    {
        const auto totals = takeGroupTotals(m_columns, GroupLevel::Outer, m_serial);
        line(totals.total);
        line(totals.rule);
    }

    void groupsEnd(bool innerEnds, bool outerEnds) override
    {
        if (innerEnds) {
            writeInnerTotals();
            m_lineCount += 3;
        }
        if (outerEnds) {
            writeOuterTotals();
            m_lineCount += 3;  // two lines, counted as three
        }
    }

    void groupsBegin(bool outerBegins) override
    {
        if (outerBegins)
            writeGroupHeading(m_groups.outer(), m_bold.outer);
        if (m_groups.inner().isSet())
            writeGroupHeading(m_groups.inner(), m_bold.inner);
    }

    void detail(bool duplicate) override
    {
        writeDetail(duplicate);
        if (m_request.MPLine <= m_lineCount + 3 + (m_pageTotals ? 3 : 0))
            breakPage();
    }

    void writeDetail(bool duplicate)
    {
        std::u16string text;
        if (m_serial == SerialColumn::Yes)
            text = util::TxtR(CStr(Variant(m_srno)), 4) + u" ";
        for (size_t i = 0; i < m_columns.size(); ++i) {
            ColumnFormat& column = m_columns[i];
            if (column.DupPrintYN == u"Y" && duplicate) {
                appendBlankCell(text, column);
                continue;
            }
            const ColumnPlan& plan = m_groups.plans()[i];
            appendValueCell(text, column, plan.ordinal);
            if (plan.innerTotal)
                column.Group1Total += column.Group1Count ? 1 : m_lastNumber;
            if (plan.outerTotal)
                column.Group2Total += column.Group2Count ? 1 : m_lastNumber;
        }
        line(text);
        m_lineCount += 1;
        if (m_serial == SerialColumn::Yes) {
            if (m_srno == std::numeric_limits<int32_t>::max())
                automation::raise(automation::err::Overflow);
            ++m_srno;
        }
    }

    void appendValueCell(std::u16string& text, ColumnFormat& column, int ordinal)
    {
        switch (column.Dtyp) {
        case u'T': {
            const Variant value = m_rs.value(ordinal);
            appendDataCell(text, column, value.isNull() ? std::u16string() : CStr(value));
            break;
        }
        case u'D': {
            const Variant value = m_rs.value(ordinal);
            if (value.isNull())
                throw automation::AutomationError(automation::err::InvalidUseOfNull,
                    u"Invalid use of Null: the date field " + column.fNM + u" is Null");
            appendDataCell(text, column, automation::Format(value, column.Frmt));
            break;
        }
        case u'N': {
            const Variant value = m_rs.value(ordinal);
            m_lastNumber = leadingNumber(value);
            appendNumberCell(text, column, automation::Format(Variant(m_lastNumber), column.Frmt));
            if (column.Lt == u'Y')
                column.RunningTotal += m_lastNumber;
            break;
        }
        default: break;
        }
    }

    void writeFormFeed(bool again)
    {
        if (m_request.C_80_96_136 != 136)
            line(FormFeed);
        else
            line(m_codes.Coff + std::u16string(FormFeed) + (again ? m_codes.Con : std::u16string()));
    }

    void breakPage()
    {
        line(rule());
        if (m_pageTotals) {
            line(pageTotalLine(m_columns, m_serial));
            line(rule());
        }
        ++m_page;
        writeFormFeed(/*again=*/true);
        writePageHead();
        if (m_pageTotals) {
            line(pageTotalLine(m_columns, m_serial));
            m_lineCount += 1;
        }
    }

    // The inner totals close even an empty report; the outer ones only a report with records.
    void end(bool anyRecord) override
    {
        if (m_groups.inner().isSet())
            writeInnerTotals();
        if (m_groups.outer().isSet() && anyRecord)
            writeOuterTotals();
        line(rule());
        line(finalTotalLine(m_columns, m_serial));
        line(rule());
        writeFormFeed(/*again=*/false);
    }

    std::span<ColumnFormat> m_columns;
    const util::DOSEFONTcHR& m_codes;
    Recordset& m_rs;
    const TextReportRequest& m_request;
    int32_t m_srno;
    SerialColumn m_serial;
    GroupedRun m_groups;

    std::u16string m_heading;
    size_t m_width = 0;
    std::u16string m_titleBlock;
    int m_headerLines = 0;
    bool m_pageTotals = false;
    GroupBold m_bold;

    TextReportWriter* m_out = nullptr;
    int32_t m_page = 1;
    // Wider than the original byte: group totals may push a page past 255 lines.
    int m_lineCount = 0;
    double m_lastNumber = 0;
};

}  // namespace

TextReportResult Text_Rpt(ColumnFormatList& formats, const util::DOSEFONTcHR& codes, Recordset& Rs,
    const TextReportRequest& request, int32_t& Srno, settings::Edition edition)
{
    TextReportRun run(formats.columns(), formats.at(0), codes, Rs, request, Srno);
    if (const auto missing = run.missingGroupField()) {
        platform::ui::ui().messageBox(u" Please Check for RecordSet \r\n" + *missing + u"\r\n Not found ",
            platform::ui::msgbox::OkOnly, settings::projectName(edition));
        return TextReportResult::GroupFieldMissing;
    }
    TextReportWriter writer(platform::fs::mapPath(request.TextFileName));
    run.write(writer);
    writer.commit();
    Srno = run.nextSerial();
    return TextReportResult::Written;
}

}  // namespace vm::reports
