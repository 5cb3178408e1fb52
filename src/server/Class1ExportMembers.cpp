#include "escp/PaperPdf.h"
#include "export/ExpHtml.h"
#include "platform/fs/Paths.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;

void addExportMembers(Class1Table& table, settings::Edition)
{
    // Every edition offers the conversion; the first reads its colours from the
    // per-user store, which storedHtmlColours chooses by edition.
    table.add({ u"expHTml", MemberKind::Method,
        { byRef(u"TxtFile", ParamType::String), byRef(u"NewHtmlFile", ParamType::String) }, std::nullopt,
        [](Class1& self, CallArgs& a) {
            exporters::expHTml(a[0].string(), a[1].string(), exporters::storedHtmlColours(self.edition()),
                self.controlCodes(), self.edition());
            return Variant();
        } });
    // The printed page of a print file as a PDF, one page per form; the number of pages.
    table.add({ u"SaveAsPdf", MemberKind::Method,
        { byRef(u"FilePath", ParamType::String), byRef(u"PdfPath", ParamType::String) }, ParamType::Long,
        [](Class1&, CallArgs& a) {
            return Variant(static_cast<int32_t>(
                escp::savePaperPdf(platform::fs::toPath(a[0].string()), platform::fs::toPath(a[1].string()))));
        } });
}

}  // namespace vm::server
