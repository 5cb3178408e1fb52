#include "reports/ExcelExport.h"
#include "reports/GetExcelCol.h"
#include "reports/RecordsetObject.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addWorkbookMembers(Class1Table& table, Edition edition)
{
    if (edition == Edition::First)
        return;
    table.add({ u"Excel_Export", MemberKind::Method,
        { byRef(u"Rs", ParamType::Object), byRef(u"Excel_FileName", ParamType::String),
            byRef(u"Tital1", ParamType::String), byRef(u"Tital2", ParamType::String),
            byRef(u"Tital3", ParamType::String), byRef(u"Tital4", ParamType::String),
            byRef(u"Tital5", ParamType::String), byRef(u"PageOriantationPL", ParamType::String),
            byRef(u"LeftFooter", ParamType::String), byRef(u"RightFooter", ParamType::String),
            optional(byRef(u"PageTopMargin", ParamType::Integer)),
            optional(byRef(u"PageBottomMargin", ParamType::Integer)),
            optional(byRef(u"PageRightMargin", ParamType::Integer)),
            optional(byRef(u"PageLeftMargin", ParamType::Integer)),
            optional(byRef(u"PageFooterMargin", ParamType::Integer)), optional(byRef(u"Srno", ParamType::Long)),
            optional(byRef(u"TFontNM1", ParamType::String)), optional(byRef(u"TFontNM2", ParamType::String)),
            optional(byRef(u"TFontNM3", ParamType::String)), optional(byRef(u"TFontNM4", ParamType::String)),
            optional(byRef(u"TFontNM5", ParamType::String)) },
        std::nullopt, [](Class1& self, CallArgs& a) {
            reports::ExcelExportRequest request { .Excel_FileName = a.string(1),
                .Tital1 = a.string(2),
                .Tital2 = a.string(3),
                .Tital3 = a.string(4),
                .Tital4 = a.string(5),
                .Tital5 = a.string(6),
                .PageOriantationPL = a.string(7),
                .LeftFooter = a.string(8),
                .RightFooter = a.string(9),
                .PageTopMargin = a[10].integer(),
                .PageBottomMargin = a[11].integer(),
                .PageRightMargin = a[12].integer(),
                .PageLeftMargin = a[13].integer(),
                .PageFooterMargin = a[14].integer(),
                .Srno = a[15].longValue(),
                .TFontNM1 = a.string(16),
                .TFontNM2 = a.string(17),
                .TFontNM3 = a.string(18),
                .TFontNM4 = a.string(19),
                .TFontNM5 = a.string(20) };
            reports::Excel_Export(self.columnFormats(), *reports::recordsetOf(a[0]), request, self.edition());
            a.set(1, request.Excel_FileName);
            a.set(15, request.Srno);
            const std::u16string* fonts[]
                = { &request.TFontNM1, &request.TFontNM2, &request.TFontNM3, &request.TFontNM4, &request.TFontNM5 };
            for (size_t i = 0; i < 5; ++i)
                a.set(16 + i, *fonts[i]);
            return Variant();
        } });
    table.add({ u"GetExcelCol", MemberKind::Method, { byRef(u"col", ParamType::Long) }, ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(reports::GetExcelCol(a[0].longValue())); } });
}

}  // namespace vm::server
