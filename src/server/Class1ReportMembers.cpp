#include "reports/ColumnFormat.h"
#include "reports/RecordsetObject.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addReportMembers(Class1Table& table, Edition edition)
{
    if (edition == Edition::First)
        return;
    table.add({ u"Set_Repot_Format", MemberKind::Method, { byRef(u"Rst", ParamType::Object) }, std::nullopt,
        [](Class1& self, CallArgs& a) {
            reports::Set_Repot_Format(self.columnFormats(), *reports::recordsetOf(a[0]), self.edition());
            return Variant();
        } });
}

}  // namespace vm::server
