/*
 * Builds what precedes the rows of the salary report. writeSalaryStyleSheet writes the style rules
 * and, as it goes, stores in every format entry the class attributes CellClass and GroupClass that
 * later cells append to "<td". It also removes alignment marks from GroupHeader. buildSalaryHeader
 * then returns the title table and the opening of the column table, with its group-heading and
 * column-heading rows, as text together with its height in twips. It must run after the style
 * sheet so that the classes are set.
 */
#include "reports/HtmlExportSalaryHeader.h"

#include <array>

#include "automation/Conversions.h"
#include "reports/HtmlExportText.h"
#include "reports/UniToHex.h"
#include "util/FileNames.h"

namespace vm::reports {

using automation::CStr;
using automation::Variant;

namespace {

constexpr std::u16string_view CrLf = u"\r\n";
// Height of one blank top-margin line, added once per Top_margin line.
constexpr double TopLineTwips = 95;

std::u16string withoutFontTagMarkup(std::u16string text)
{
    // Every occurrence of both pieces is removed: "<font face='Arial'>" becomes "Arial".
    for (const std::u16string_view markup : { std::u16string_view(u"<font face='"), std::u16string_view(u"'>") }) {
        for (size_t at; (at = text.find(markup)) != std::u16string::npos;)
            text.erase(at, markup.size());
    }
    return text;
}

std::u16string tableStart(float width, std::u16string_view lead, std::u16string_view border)
{
    // border is "0" for the title table and "1" for the column table.
    return std::u16string(lead) + u"<table  width = '" + strText(Variant(width)) + u"' border='"
        + std::u16string(border)
        + u"' cellpadding='0' cellspacing='0'  style='border-collapse: collapse;   id='AutoNumber1'  "
          u"bordercolor='#C0C0C0'  height='10'>"
        + std::u16string(CrLf);
}

std::u16string groupHeadingCell(
    int span, const ColumnFormat& classColumn, std::u16string_view space, std::u16string_view heading)
{
    // classColumn.GroupClass ends in ">" and so closes the tag.
    const std::u16string start = span == 1 ? u"<td " : u"<td  colspan='" + CStr(Variant(span)) + u"'";
    return start + classColumn.GroupClass + u"<b>" + std::u16string(space) + std::u16string(heading) + u"</b></td>"
        + std::u16string(CrLf);
}

std::u16string headingCell(const ColumnFormat& column, std::u16string_view space, float charWidth)
{
    // Width is Sz characters: Sz 10 at charWidth 6 gives 60.
    const std::u16string n = strText(Variant(static_cast<float>(column.Sz) * charWidth));
    const std::u16string h = escapeHeading(column.fHeder);
    const std::u16string& c = column.CellClass;
    const std::u16string s(space);
    const bool left = column.Ali == u'L';
    switch (column.Dtyp) {
    // For left-aligned text the space comes before the heading; otherwise it follows it.
    case u'T': return u"<td width=" + n + c + u"<b>" + (left ? s + h : h + s) + u"</b></td>" + std::u16string(CrLf);
    case u'D': return u"<td width=" + n + c + u" <b>" + h + u" </b></td>" + std::u16string(CrLf);
    case u'N':
        return u"<td width=" + n + c + (left ? u"<b>" + s + h : u" <b>" + h) + u"</b>" + s + u"</td>"
            + std::u16string(CrLf);
    // X columns get no heading cell.
    default: return {};
    }
}

// The group-heading row: neighbours with the same heading share one cell, which takes
// the style of the column after it; columns before the first heading join its span.
std::u16string groupHeadingRow(
    const ColumnFormatList& formats, const HtmlExportSalaryRequest& request, bool serialColumn)
{
    // The serial column gets a blank cell so the headings line up.
    std::u16string row = serialColumn
        ? u"<tr><td align='RIGHT'><Q class=srno1><b>&nbsp;</b></td>" + std::u16string(CrLf)
        : u"<tr>" + std::u16string(CrLf);
    int span = 1;
    std::u16string previous;
    for (const auto& column : formats.columns()) {
        if (!shownInSalaryReport(column) || column.Dtyp == u'X')
            continue;
        const std::u16string heading
            = request.Unicode_RPT == 1 ? UniToHex(column.GroupHeader) : escapeHeading(column.GroupHeader);
        // Example with headings "", A, A, B: the empty one raises span to 2, the first A becomes
        // previous, the second A makes 3, and B writes A's cell with colspan 3 in B's class, then
        // starts again at 1.
        if (heading == previous) {
            ++span;
        } else if (previous.empty()) {
            previous = heading;
        } else {
            row += groupHeadingCell(span, column, request.Space_Numeric, previous);
            span = 1;
            previous = heading;
        }
    }
    // The last heading takes its class from the extra entry at formatCount(), past the last
    // column.
    row += groupHeadingCell(span, formats.at(formats.formatCount()), request.Space_Numeric, previous);
    return row + u"</tr>";
}

}  // namespace

bool unicodeColumn(const ColumnFormat& column, const HtmlExportSalaryRequest& request)
{
    // Both are needed: Unicode_RPT 1 and "unicode" in the column's font tag, matched
    // case-sensitively.
    return request.Unicode_RPT == 1 && column.FontTag.find(u"unicode") != std::u16string::npos;
}

bool writeSalaryStyleSheet(TextReportWriter& out, ColumnFormatList& formats, const HtmlExportSalaryRequest& request)
{
    out.writeLine(
        u"<LINK href='" + util::ParseFileName(request.HTML_FileName, 1) + u".css' rel='stylesheet' type='Text/css'>");
    for (const std::u16string_view text :
        { u"<STYLE TYPE  = 'text/css'>", u" p  {font-family:Arial Narrow;margin-top: 1;margin-bottom:1;",
            u" td {table-layout:fixed; overflow:hidden; white-space:nowrap;}", u"</STYLE>", u"<style>" })
        out.writeLine(text);
    // Entries run from 0 to formatCount(), which includes the extra entry used for the last group
    // heading.
    const int entries = formats.formatCount() + 1;
    for (int i = 0; i < entries; ++i) {
        ColumnFormat& column = formats.at(i);
        const std::u16string index = CStr(Variant(int32_t { i }));
        std::u16string rule = u".a" + index + u" {";
        if (column.FontSize != 0)
            rule += u" font-size: " + CStr(Variant(column.FontSize)) + u"pt;";
        rule += u" font-family:" + withoutFontTagMarkup(column.FontTag) + u" ;";
        // Only Ali R aligns right; any other value aligns left.
        rule += column.Ali == u'R' ? u" Text-Align:right;}" : u" Text-Align: Left; }";
        out.writeLine(rule);
        // Set for every entry; cells append it to "<td", and its ">" closes the tag.
        column.CellClass = u" class=a" + index + u">";
    }
    bool groupHeadings = false;
    for (int i = 0; i < entries; ++i) {
        ColumnFormat& column = formats.at(i);
        std::u16string rule = u".aG" + CStr(Variant(int32_t { i + 1 })) + u" {";
        if (column.G_H_FontSize != 0)
            rule += u" font-size: " + CStr(Variant(column.G_H_FontSize)) + u"pt;";
        rule += u" font-family:" + withoutFontTagMarkup(column.G_H_FontNm) + u" ;";
        // A leading "<" or ">" chooses the alignment and is removed from GroupHeader, so it is not
        // shown; a heading with no mark is centred.
        if (column.GroupHeader.starts_with(u'<')) {
            rule += u" Text-Align:Left;";
            column.GroupHeader.erase(0, 1);
        } else if (column.GroupHeader.starts_with(u'>')) {
            rule += u" Text-Align:Right;";
            column.GroupHeader.erase(0, 1);
        } else {
            rule += u" Text-Align:center;";
        }
        out.writeLine(rule + u" }");
        column.GroupClass = u" class=aG" + CStr(Variant(int32_t { i })) + u">";
        column.G_H_FontNm.clear();
        // Checked after the mark is removed, so a heading that was only a mark counts as none.
        if (!column.GroupHeader.empty())
            groupHeadings = true;
    }
    const std::u16string titleSize
        = request.Tital_FontSize == 0 ? std::u16string() : CStr(Variant(request.Tital_FontSize));
    const std::array<const std::u16string*, 5> fonts { &request.TFontNM1, &request.TFontNM2, &request.TFontNM3,
        &request.TFontNM4, &request.TFontNM5 };
    for (size_t k = 0; k < fonts.size(); ++k) {
        // One rule per title, at1 to at5, matching the class buildSalaryHeader puts on title k.
        out.writeLine(u"Q.at" + CStr(Variant(static_cast<int32_t>(k + 1))) + u" { font-size: " + titleSize
            + u"pt; font-family:" + *fonts[k] + u"; }");
    }
    const std::u16string serialSize = strText(Variant(request.SrNo_FontSZ));
    out.writeLine(u"Q.Bankline { font-size: 5pt; font-family:Arial; }");
    out.writeLine(u"Q.srno1 { font-size: " + serialSize + u"pt; font-family:Arial; }");
    out.writeLine(u"Q.Srno { font-size: " + serialSize + u"pt; font-family:" + request.SrNo_FontName + u"; }");
    // The font tag written last stays open until SalaryRun::end closes it.
    for (const std::u16string_view text : { u"Q.G12 { font-size: 12pt; font-family:GujratiLys 030 Thin; }",
             u"Q.G14 { font-size: 14pt; font-family:GujratiLys 030 Thin; }",
             u"Q.G16 { font-size: 16pt; font-family:GujratiLys 030 Thin; }",
             u"Q.H12 { font-size: 12pt; font-family:HARIVELMORA; }",
             u"Q.H14 { font-size: 14pt; font-family:HARIVELMORA; }",
             u"Q.H16 { font-size: 16pt; font-family:HARIVELMORA; }", u"</style>", u"<font face='Arial Narrow'>" })
        out.writeLine(text);
    return groupHeadings;
}

SalaryHeader buildSalaryHeader(TextReportWriter& out, const ColumnFormatList& formats,
    const HtmlExportSalaryRequest& request, bool serialColumn, bool groupHeadings, float charWidth,
    double rowHeightTwips)
{
    SalaryHeader header;
    // Top-margin lines go into the header text, so they repeat with it and add 95 twips each to
    // its height.
    for (int line = 0; line < request.Top_margin; ++line) {
        header.text += u"<Q class=Bankline>&nbsp;</q></br>" + std::u16string(CrLf);
        header.heightTwips += TopLineTwips;
    }
    // Blockquotes are written straight to the file, once, not into the repeated header.
    for (int block = 0; block < request.Left_margin; ++block)
        out.writeLine(u"<blockquote>");

    const std::u16string defaultAlign = request.CenterHeder1Right2 == 0 ? u"<p align='left'>"
        : request.CenterHeder1Right2 == 1                               ? u"<p align='center'>"
                                                                        : u"<p align='right'>";
    // 6 characters for the serial column plus Sz per column; e.g. serials with Sz 10 and 20 at
    // charWidth 6 give 36 + 60 + 120 = 216.
    float width = serialColumn ? 6 * charWidth : 0;
    for (const auto& column : formats.columns())
        width += static_cast<float>(column.Sz) * charWidth;
    header.text += tableStart(width, u"", u"0") + u"<td>" + std::u16string(CrLf);
    const std::array<const std::u16string*, 5> titles { &request.Tital1, &request.Tital2, &request.Tital3,
        &request.Tital4, &request.Tital5 };
    for (size_t k = 0; k < titles.size(); ++k) {
        std::u16string title = *titles[k];
        std::u16string align = defaultAlign;
        if (!title.empty()) {
            // A trailing mark overrides the default alignment and is removed.
            switch (title.back()) {
            case u'<':
                align = u"<p align='left'>";
                title.pop_back();
                break;
            case u'>':
                align = u"<p align='right'>";
                title.pop_back();
                break;
            case u'^':
                align = u"<p align='center'>";
                title.pop_back();
                break;
            default: break;
            }
        }
        // A title that is empty, or was only a mark, is left out and adds no height.
        if (title.empty())
            continue;
        // Converted after the mark is removed, so the mark never becomes a reference.
        if (request.Unicode_RPT == 1)
            title = UniToHex(title);
        header.text += align + u"<Q class=at" + CStr(Variant(static_cast<int32_t>(k + 1))) + u"><b>" + title
            + u"</b></Q></p>" + std::u16string(CrLf);
        // Each title counts as two row heights.
        header.heightTwips += 2 * rowHeightTwips;
    }
    header.text += u"</td>" + std::u16string(CrLf);
    // The column table is left open; the heading rows and then the report rows follow inside it.
    header.text += tableStart(width, u" ", u"1");
    if (groupHeadings)
        header.text += groupHeadingRow(formats, request, serialColumn);
    header.text += serialColumn ? u"<tr><td align='RIGHT'><Q class=srno1><b> # </b></td>" + std::u16string(CrLf)
                                : u"<tr>" + std::u16string(CrLf);
    for (const auto& column : formats.columns()) {
        if (shownInSalaryReport(column))
            header.text += headingCell(column, request.Space_Numeric, charWidth);
    }
    header.text += u"</tr>" + std::u16string(CrLf);
    return header;
}

}  // namespace vm::reports
