#include "reports/RecordsetObject.h"
#include "reports/TextReport.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

namespace {

// The report window on the new file with every feature shown, through the instance's
// own PreviewReport, as a host would open it.
void previewTextReport(Class1& self, const std::u16string& path)
{
    const uint8_t on = 1;
    const uint8_t off = 0;
    std::vector<Variant> args { path, on, on, on, on, on, on, on, off, off, off, off };
    self.invoke(u"PreviewReport", InvokeKind::Method, args);
}

}  // namespace

void addTextReportMembers(Class1Table& table, Edition edition)
{
    if (edition == Edition::First)
        return;
    table.add({ u"Text_Rpt", MemberKind::Method,
        { byRef(u"Rs", ParamType::Object), byRef(u"TextFileName", ParamType::String),
            byRef(u"Tital1", ParamType::String), byRef(u"Tital2", ParamType::String),
            byRef(u"Tital3", ParamType::String), byRef(u"Tital4", ParamType::String),
            byRef(u"Tital5", ParamType::String), byRef(u"MPLine", ParamType::Byte),
            optional(byRef(u"Srno", ParamType::Long)), optional(byRef(u"C_80_96_136", ParamType::Byte)),
            optional(byRef(u"Preview1", ParamType::Byte)) },
        std::nullopt, [](Class1& self, CallArgs& a) {
            const reports::TextReportRequest request { .TextFileName = a.string(1),
                .Tital1 = a.string(2),
                .Tital2 = a.string(3),
                .Tital3 = a.string(4),
                .Tital4 = a.string(5),
                .Tital5 = a.string(6),
                .MPLine = a[7].byte(),
                .C_80_96_136 = a[9].byte() };
            int32_t srno = a[8].longValue();
            const auto result = reports::Text_Rpt(
                self.columnFormats(), self.controlCodes(), *reports::recordsetOf(a[0]), request, srno, self.edition());
            a.set(8, srno);
            if (result == reports::TextReportResult::Written && a[10].byte() != 0)
                previewTextReport(self, request.TextFileName);
            return Variant();
        } });
}

}  // namespace vm::server
