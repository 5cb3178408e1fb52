#include "automation/AutomationError.h"
#include "platform/ui/Screen.h"
#include "server/Class1Members.h"
#include "util/FileHelpers.h"
#include "util/WindowPlacement.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addFileMembers(Class1Table& table, Edition edition)
{
    table.add({ u"ShowShortPath", MemberKind::Method, { byRef(u"filespec", ParamType::Any) }, ParamType::String,
        [](Class1& self, CallArgs& a) { return Variant(util::ShowShortPath(*self.fileSystem(), a[0])); } });
    table.add({ u"TempFile", MemberKind::Method, {}, ParamType::Any,
        [](Class1& self, CallArgs&) { return util::TempFile(*self.fileSystem()); } });
    table.add({ u"TempFolder", MemberKind::Method, {}, ParamType::Any,
        [](Class1& self, CallArgs&) { return util::TempFolder(*self.fileSystem()); } });
    table.add({ u"DirExists", MemberKind::Method, { byRef(u"OrigFile", ParamType::String) }, ParamType::Any,
        [](Class1& self, CallArgs& a) { return util::DirExists(*self.fileSystem(), a[0].string()); } });
    table.add({ u"cent_scr", MemberKind::Method, { byRef(u"pform", ParamType::Object) }, std::nullopt,
        [](Class1&, CallArgs& a) {
            if (!a[0].object())
                raise(err::ObjectNotSet);
            util::cent_scr(*a[0].object(), platform::ui::screenSize());
            return Variant();
        } });
    if (edition != Edition::First) {
        table.add({ u"Appendtxt", MemberKind::Method,
            { byRef(u"FileName", ParamType::String), byRef(u"Text", ParamType::String) }, std::nullopt,
            [](Class1& self, CallArgs& a) {
                util::Appendtxt(*self.fileSystem(), a[0].string(), a[1].string());
                return Variant();
            } });
    }
    if (edition == Edition::Current) {
        table.add({ u"FileCompare_DateLastModified", MemberKind::Method,
            { byVal(u"f1", ParamType::String), byVal(u"f2", ParamType::String) }, ParamType::Byte,
            [](Class1& self, CallArgs& a) {
                return Variant(util::FileCompare_DateLastModified(*self.fileSystem(), a[0].string(), a[1].string()));
            } });
    }
}

}  // namespace vm::server
