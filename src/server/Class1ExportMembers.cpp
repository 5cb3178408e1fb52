#include "export/ExpHtml.h"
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
}

}  // namespace vm::server
