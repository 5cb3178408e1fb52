/*
 * Builds the column format list from a host recordset and gives checked access to it. The list
 * holds one record per format row plus a spare empty one, so an empty vector means nothing was
 * loaded and every access raises error 9. Set_Repot_Format sizes the list from the record count,
 * probes once for optional columns, then reads each row with readFormat. Run-time errors are
 * caught and shown in a message box instead of reaching the caller.
 */
#include "reports/ColumnFormat.h"

#include <cassert>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/ui/Ui.h"

namespace vm::reports {

using automation::CStr;
using automation::Variant;

int ColumnFormatList::formatCount() const
{
    if (m_records.empty())
        automation::raise(automation::err::SubscriptOutOfRange);
    // The spare last record is not counted: a load of 3 rows holds 4 records and reports 3.
    return static_cast<int>(m_records.size()) - 1;
}

std::span<ColumnFormat> ColumnFormatList::columns()
{
    return std::span(m_records).first(formatCount());
}

std::span<const ColumnFormat> ColumnFormatList::columns() const
{
    return std::span(m_records).first(formatCount());
}

ColumnFormat& ColumnFormatList::at(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_records.size())
        automation::raise(automation::err::SubscriptOutOfRange);
    return m_records[index];
}

const ColumnFormat& ColumnFormatList::at(int index) const
{
    // Shares the bounds check of the non-const overload; the cast only lets that overload run.
    return const_cast<ColumnFormatList&>(*this).at(index);
}

void ColumnFormatList::reset(int formatRecords)
{
    assert(formatRecords >= 0 && "a recordset counts no fewer than 0 records");
    m_records.assign(static_cast<size_t>(formatRecords) + 1, ColumnFormat {});
}

namespace {

constexpr std::u16string_view CountMarker = u"Count+";

// Which optional columns the format recordset has.
struct OptionalColumns {
    bool dupPrintYN = false;
    bool dupPrintField = false;
    bool fontSize = false;
    bool groupHeader = false;
    bool groupFontName = false;
    bool groupFontSize = false;
};

bool hasColumn(const Recordset& rst, std::u16string_view name)
{
    return rst.fieldIndex(name).has_value();
}

char16_t oneCharacter(std::u16string_view text)
{
    return text.empty() ? u' ' : text.front();
}

std::u16string textOr(const Variant& value, std::u16string_view whenNull)
{
    return value.isNull() ? std::u16string(whenNull) : CStr(value);
}

double numberOrZero(const Variant& value)
{
    return value.isNull() ? 0 : automation::CDbl(value);
}

// Removes every "Count+" (letter case ignored, left to right, without rescanning what
// a removal joins); true when there was one.
bool removeCountMarker(std::u16string& group)
{
    std::u16string kept;
    bool found = false;
    size_t i = 0;
    // Example: "count+Area" becomes "Area". "CouCount+nt+" loses its inner marker and becomes
    // "Count+", which stays because the scan never goes back.
    while (i < group.size()) {
        if (automation::equalsIgnoreCase(std::u16string_view(group).substr(i, CountMarker.size()), CountMarker)) {
            found = true;
            i += CountMarker.size();
        } else {
            kept += group[i++];
        }
    }
    group = std::move(kept);
    return found;
}

// Reads one format record in the order the keys are taken, so that the first fault
// of a record is the one reported.
ColumnFormat readFormat(const Recordset& rst, const OptionalColumns& has)
{
    ColumnFormat format;
    if (has.fontSize) {
        format.FontSize = numberOrZero(rst.value(u"FontSize"));
        // A zero or Null font size gives the cell class "<Q>".
        if (format.FontSize == 0)
            format.CellClass = u"<Q>";
    }
    if (has.groupHeader)
        format.GroupHeader = textOr(rst.value(u"GroupHeader"), u"0");
    if (has.groupFontName)
        format.G_H_FontNm = textOr(rst.value(u"G_H_FontNm"), u"0");
    if (has.groupFontSize)
        format.G_H_FontSize = numberOrZero(rst.value(u"G_H_FontSize"));

    format.fNM = CStr(rst.value(u"fNM"));
    format.fHeder = CStr(rst.value(u"fHeder"));
    format.Sz = automation::CInt(rst.value(u"Sz"));
    // oneCharacter keeps only the first character, so "Yes" is stored as 'Y' and an empty text as
    // a blank.
    format.Dtyp = oneCharacter(CStr(rst.value(u"Dtyp")));
    format.Ali = oneCharacter(CStr(rst.value(u"Ali")));
    format.Spc = automation::CByte(rst.value(u"Spc"));
    format.Frmt = textOr(rst.value(u"Frmt"), u"");
    format.GTot1 = textOr(rst.value(u"GTot1"), u"");
    format.GTot2 = textOr(rst.value(u"GTot2"), u"");
    format.Group1Count = removeCountMarker(format.GTot1);
    format.Group2Count = removeCountMarker(format.GTot2);

    format.Lt = oneCharacter(CStr(rst.value(u"Lt")));
    format.BoldGroup1 = oneCharacter(textOr(rst.value(u"BoldGroup1"), u""));
    format.BoldGroup2 = oneCharacter(textOr(rst.value(u"BoldGroup2"), u""));
    // Null defaults differ by field: AllPageTot becomes 'N', the bold flags a blank, and FontTag
    // wraps Arial Narrow.
    format.AllPageTot = oneCharacter(textOr(rst.value(u"AllPageTot"), u"N"));
    format.FontTag = u"<font face='" + textOr(rst.value(u"FontNm"), u"Arial Narrow") + u"'>";

    format.DupPrintYN = has.dupPrintYN ? textOr(rst.value(u"DupPrintYN"), u"N") : u"N";
    format.DupPrintField = has.dupPrintField ? textOr(rst.value(u"DupPrintField"), u"") : u"";
    return format;
}

}  // namespace

void Set_Repot_Format(ColumnFormatList& list, Recordset& Rst, settings::Edition edition)
{
    try {
        // The count is read after moving to the last record, then the cursor returns to the first
        // for reading.
        Rst.MoveLast();
        // If MoveLast raises, nothing is reset and an earlier list stays as it was. Any later
        // error leaves fresh empty records from the one that failed onward.
        list.reset(Rst.RecordCount());
        Rst.MoveFirst();
        OptionalColumns has {
            .dupPrintYN = hasColumn(Rst, u"DupPrintYN"),
            .dupPrintField = hasColumn(Rst, u"DupPrintField"),
        };
        // Other editions probe only the two DupPrint columns, so the font and group-header fields
        // stay empty.
        if (edition == settings::Edition::Current) {
            has.fontSize = hasColumn(Rst, u"fontsize");
            has.groupHeader = hasColumn(Rst, u"GroupHeader");
            has.groupFontName = hasColumn(Rst, u"G_H_FontNm");
            has.groupFontSize = hasColumn(Rst, u"G_H_fontsize");
        }
        for (int k = 0; !Rst.isEOF(); ++k) {
            // at() first: a recordset that yields more records than it counted raises 9.
            ColumnFormat& record = list.at(k);
            record = readFormat(Rst, has);
            Rst.MoveNext();
        }
    } catch (const automation::AutomationError& error) {
        // The message is the number as Str writes it, a line break, then the error's description.
        const std::u16string number = CStr(automation::Str(Variant(static_cast<int32_t>(error.number()))));
        platform::ui::ui().messageBox(
            number + u"\r\n" + error.description(), platform::ui::msgbox::OkOnly, settings::projectName(edition));
    }
}

}  // namespace vm::reports
