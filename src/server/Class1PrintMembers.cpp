#include "print/Orientation.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addPrintMembers(Class1Table& table, Edition edition)
{
    if (edition != Edition::Current)
        return;
    table.add({ u"Set_Orientation", MemberKind::Method,
        { byVal(u"PL", ParamType::String), byVal(u"Page_Sz", ParamType::Integer) }, std::nullopt,
        [](Class1&, CallArgs& a) {
            print::SetPrinterOrientation(a[0].string(), a[1].integer());
            return Variant();
        } });
}

}  // namespace vm::server
