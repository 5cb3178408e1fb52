#include "automation/AutomationError.h"
#include "server/Class1Members.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addPropertyMembers(Class1Table& table, Edition edition)
{
    if (edition == Edition::Current) {
        table.add({ u"scr1", MemberKind::PropertyGet, {}, ParamType::Object,
            [](Class1& self, CallArgs&) { return Variant(self.scr1()); } });
        table.add({ u"scr1", MemberKind::PropertyPut, { byRef(u"Value", ParamType::Object) }, std::nullopt,
            [](Class1& self, CallArgs& a) {
                self.setScr1(a[0].object());
                return Variant();
            } });
    }
    table.add({ u"Pagelenth", MemberKind::PropertyGet, {}, ParamType::Byte,
        [](Class1& self, CallArgs&) { return Variant(self.Pagelenth); } });
    table.add({ u"Pagelenth", MemberKind::PropertyPut, { byVal(u"Value", ParamType::Byte) }, std::nullopt,
        [](Class1& self, CallArgs& a) {
            self.Pagelenth = a[0].byte();
            return Variant();
        } });
    table.add({ u"PrinterName", MemberKind::PropertyGet, {}, ParamType::String,
        [](Class1& self, CallArgs&) { return Variant(self.PrinterName); } });
    table.add({ u"PrinterName", MemberKind::PropertyPut, { byVal(u"Value", ParamType::String) }, std::nullopt,
        [](Class1& self, CallArgs& a) {
            self.PrinterName = a[0].string();
            return Variant();
        } });
    table.add({ u"opendReport", MemberKind::PropertyGet, {}, ParamType::Byte,
        [](Class1& self, CallArgs&) { return Variant(self.opendReport); } });
    table.add({ u"opendReport", MemberKind::PropertyPut, { byVal(u"Value", ParamType::Byte) }, std::nullopt,
        [](Class1& self, CallArgs& a) {
            self.opendReport = a[0].byte();
            return Variant();
        } });
    table.add({ u"Verson", MemberKind::PropertyGet, {}, ParamType::Integer,
        [](Class1& self, CallArgs&) { return Variant(self.Verson); } });
    table.add({ u"Verson", MemberKind::PropertyPut, { byVal(u"Value", ParamType::Integer) }, std::nullopt,
        [](Class1& self, CallArgs& a) {
            self.Verson = a[0].integer();
            return Variant();
        } });
}

}  // namespace vm::server
