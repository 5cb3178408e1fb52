#include "automation/Conversions.h"
#include "reports/HtmlExport.h"
#include "reports/HtmlExportSalary.h"
#include "reports/RecordsetObject.h"
#include "reports/UniToHex.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

namespace {

// The HTML preview window on the new file, through the instance's own
// PreviewReportWindows, as a host would open it.
void previewHtmlReport(Class1& self, const std::u16string& path, const std::u16string& orientation)
{
    std::vector<Variant> args { path, orientation, uint8_t { 1 } };
    self.invoke(u"PreviewReportWindows", InvokeKind::Method, args);
}

void addHtmlExport(Class1Table& table)
{
    table.add({ u"HTML_Export", MemberKind::Method,
        { byRef(u"Rs", ParamType::Object), byVal(u"HTML_FileName", ParamType::String),
            byVal(u"Tital1", ParamType::String), byVal(u"Tital2", ParamType::String),
            byVal(u"Tital3", ParamType::String), byVal(u"Tital4", ParamType::String),
            byVal(u"Tital5", ParamType::String), optional(byVal(u"Srno", ParamType::Long)),
            optional(byVal(u"Preview1", ParamType::Byte)), optional(byVal(u"CenterHeder1Right2", ParamType::Byte)),
            optional(byVal(u"TFontNM1", ParamType::String)), optional(byVal(u"TFontNM2", ParamType::String)),
            optional(byVal(u"TFontNM3", ParamType::String)), optional(byVal(u"TFontNM4", ParamType::String)),
            optional(byVal(u"TFontNM5", ParamType::String)), optional(byVal(u"ChrWidth", ParamType::Single)),
            optional(byRef(u"PortraitLansscape", ParamType::String)) },
        std::nullopt, [](Class1& self, CallArgs& a) {
            const reports::HtmlExportRequest request { .HTML_FileName = a.string(1),
                .Tital1 = a.string(2),
                .Tital2 = a.string(3),
                .Tital3 = a.string(4),
                .Tital4 = a.string(5),
                .Tital5 = a.string(6),
                .CenterHeder1Right2 = a[9].byte(),
                .TFontNM1 = a.string(10),
                .TFontNM2 = a.string(11),
                .TFontNM3 = a.string(12),
                .TFontNM4 = a.string(13),
                .TFontNM5 = a.string(14),
                .ChrWidth = a[15].single() };
            std::u16string orientation = a.string(16);
            const auto result = reports::HTML_Export(
                self.columnFormats(), *reports::recordsetOf(a[0]), request, a[7].longValue(), orientation);
            if (result == reports::HtmlExportResult::NoColumns)
                return Variant();
            a.set(16, orientation);
            if (a[8].byte() == 1)
                previewHtmlReport(self, request.HTML_FileName, orientation);
            return Variant();
        } });
}

void addHtmlExportSalary(Class1Table& table)
{
    table.add({ u"HTML_Export_Salary", MemberKind::Method,
        { byRef(u"Rs", ParamType::Object), byVal(u"HTML_FileName", ParamType::String),
            byVal(u"Tital1", ParamType::String), byVal(u"Tital2", ParamType::String),
            byVal(u"Tital3", ParamType::String), byVal(u"Tital4", ParamType::String),
            byVal(u"Tital5", ParamType::String), optional(byVal(u"Srno", ParamType::Long)),
            optional(byVal(u"SrNo_FontName", ParamType::String)), optional(byVal(u"SrNo_FontSZ", ParamType::Double)),
            optional(byVal(u"Preview1", ParamType::Byte)), optional(byVal(u"CenterHeder1Right2", ParamType::Byte)),
            optional(byVal(u"TFontNM1", ParamType::String)), optional(byVal(u"TFontNM2", ParamType::String)),
            optional(byVal(u"TFontNM3", ParamType::String)), optional(byVal(u"TFontNM4", ParamType::String)),
            optional(byVal(u"TFontNM5", ParamType::String)), optional(byVal(u"ChrWidth", ParamType::Single)),
            optional(byRef(u"PortraitLansscape", ParamType::String)),
            optional(byRef(u"Space_Numeric", ParamType::String)),
            optional(byRef(u"Tital_FontSize", ParamType::Integer)), optional(byRef(u"Row_Height", ParamType::Integer)),
            optional(byRef(u"PageBrack_When_GroupChange", ParamType::Byte)),
            optional(byRef(u"Top_margin", ParamType::Byte)), optional(byRef(u"Left_margin", ParamType::Byte)),
            optional(byRef(u"Page_Size", ParamType::Integer)),
            optional(byRef(u"DoubleLine_LastTotal", ParamType::Integer)),
            optional(byRef(u"Unicode_RPT", ParamType::Integer)),
            optional(byRef(u"FixHeder_Row_Height", ParamType::Integer)),
            optional(byRef(u"FixRow_Height", ParamType::Integer)) },
        std::nullopt, [](Class1& self, CallArgs& a) {
            const reports::HtmlExportSalaryRequest request { .HTML_FileName = a.string(1),
                .Tital1 = a.string(2),
                .Tital2 = a.string(3),
                .Tital3 = a.string(4),
                .Tital4 = a.string(5),
                .Tital5 = a.string(6),
                .SrNo_FontName = a.string(8),
                .SrNo_FontSZ = a[9].doubleValue(),
                .CenterHeder1Right2 = a[11].byte(),
                .TFontNM1 = a.string(12),
                .TFontNM2 = a.string(13),
                .TFontNM3 = a.string(14),
                .TFontNM4 = a.string(15),
                .TFontNM5 = a.string(16),
                .ChrWidth = a[17].single(),
                .Space_Numeric = a.string(19),
                .Tital_FontSize = a[20].integer(),
                .Row_Height = a[21].integer(),
                .PageBrack_When_GroupChange = a[22].byte(),
                .Top_margin = a[23].byte(),
                .Left_margin = a[24].byte(),
                .Page_Size = a[25].integer(),
                .DoubleLine_LastTotal = a[26].integer(),
                .Unicode_RPT = a[27].integer(),
                .FixHeder_Row_Height = a[28].integer(),
                .FixRow_Height = a[29].integer() };
            std::u16string orientation = a.string(18);
            const auto result = reports::HTML_Export_Salary(
                self.columnFormats(), *reports::recordsetOf(a[0]), request, a[7].longValue(), orientation);
            if (result == reports::HtmlExportResult::NoColumns)
                return Variant();
            a.set(18, orientation);
            if (a[10].byte() == 1)
                previewHtmlReport(self, request.HTML_FileName, orientation);
            return Variant();
        } });
}

}  // namespace

void addHtmlReportMembers(Class1Table& table, Edition edition)
{
    if (edition == Edition::First)
        return;
    addHtmlExport(table);
    if (edition != Edition::Current)
        return;
    addHtmlExportSalary(table);
    table.add({ u"UniToHex", MemberKind::Method, { byVal(u"strSource", ParamType::Any) }, ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(reports::UniToHex(CStr(a[0]))); } });
}

}  // namespace vm::server
