#include "platform/store/IniFile.h"
#include "server/Class1Members.h"
#include "state/ModuleState.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addSettingsMembers(Class1Table& table, Edition edition)
{
    if (edition == Edition::First)
        return;
    // The intermediate edition takes every string of the INI methods by reference.
    const PassBy strings = edition == Edition::Intermediate ? PassBy::Reference : PassBy::Value;
    auto text = [strings](std::u16string name) { return Param { std::move(name), ParamType::String, strings }; };

    table.add({ u"Guid_comp1", MemberKind::Method, { byVal(u"Guid_comp1", ParamType::String) }, std::nullopt,
        [](Class1&, CallArgs& a) {
            state::moduleState().SettingsName = a[0].string();
            return Variant();
        } });
    table.add({ u"ReadIniValue", MemberKind::Method,
        { byRef(u"INIpath", ParamType::String), text(u"KEY"), text(u"Variable"), text(u"DefultVal") },
        ParamType::String, [](Class1&, CallArgs& a) {
            return Variant(platform::store::ReadIniValue(a[0].string(), a[1].string(), a[2].string(), a[3].string()));
        } });
    table.add({ u"WriteIniValue", MemberKind::Method,
        { byRef(u"INIpath", ParamType::String), text(u"PutKey"), text(u"PutVariable"), text(u"PutValue") },
        ParamType::Any, [](Class1&, CallArgs& a) {
            platform::store::WriteIniValue(a[0].string(), a[1].string(), a[2].string(), a[3].string());
            return Variant();
        } });
}

}  // namespace vm::server
