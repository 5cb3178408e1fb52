#include "server/Class1Members.h"
#include "util/CharacterFilter.h"
#include "util/Colours.h"
#include "util/FileNames.h"
#include "util/MonthNames.h"
#include "util/SystemNames.h"
#include "util/TextCipher.h"
#include "util/TextColumns.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addTextMembers(Class1Table& table, Edition edition)
{
    const bool first = edition == Edition::First;
    // The first edition takes the text (or number) of these members by reference.
    auto text = [first](std::u16string name) {
        return Param { std::move(name), ParamType::String, first ? PassBy::Reference : PassBy::Value };
    };
    // ... and the width of TxtL and TxtR as a byte.
    const ParamType width = first ? ParamType::Byte : ParamType::Integer;

    table.add({ u"TxtL", MemberKind::Method, { text(u"DispField"), byRef(u"sp1", width) }, ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(util::TxtL(a[0].string(), CInt(a[1]))); } });
    table.add({ u"TxtR", MemberKind::Method, { text(u"DispField"), byRef(u"sp1", width) }, ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(util::TxtR(a[0].string(), CInt(a[1]))); } });
    table.add({ u"StrCenter", MemberKind::Method, { text(u"strTxt"), byRef(u"maxlen", ParamType::Byte) },
        ParamType::String, [](Class1&, CallArgs& a) { return Variant(util::StrCenter(a[0].string(), a[1].byte())); } });
    table.add({ u"ReverseName", MemberKind::Method, { text(u"str") }, ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(util::ReverseName(a[0].string())); } });
    table.add({ u"Print_line", MemberKind::Method,
        { byRef(u"Start_pos", ParamType::Integer), byRef(u"Print_str", ParamType::String),
            byRef(u"Data_str", ParamType::String) },
        ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(util::Print_line(a[0].integer(), a[1].string(), a[2].string())); } });
    table.add({ u"MonName", MemberKind::Method, { byRef(u"Mon", ParamType::Byte) }, ParamType::String,
        [](Class1&, CallArgs& a) { return Variant(util::MonName(a[0].byte())); } });
    if (edition == Edition::Current) {
        table.add({ u"ParseFileName", MemberKind::Method,
            { text(u"PstrFileIn"), optional(byRef(u"NoExtention", ParamType::Byte)) }, ParamType::String,
            [](Class1&, CallArgs& a) { return Variant(util::ParseFileName(a[0].string(), a[1].byte())); } });
    } else {
        table.add({ u"ParseFileName", MemberKind::Method, { text(u"PstrFileIn") }, ParamType::String,
            [](Class1&, CallArgs& a) { return Variant(util::ParseFileName(a[0].string())); } });
    }
    table.add({ u"UNIQFile", MemberKind::Method, {}, ParamType::String,
        [](Class1&, CallArgs&) { return Variant(util::UNIQFile()); } });
    table.add({ u"EncryptText", MemberKind::Method, { text(u"strText"), text(u"strPwd") }, ParamType::Any,
        [](Class1&, CallArgs& a) { return Variant(util::EncryptText(a[0].string(), a[1].string())); } });
    table.add({ u"DecryptText", MemberKind::Method, { text(u"strText"), text(u"strPwd") }, ParamType::Any,
        [](Class1&, CallArgs& a) { return Variant(util::DecryptText(a[0].string(), a[1].string())); } });
    table.add({ u"RgbR", MemberKind::Method, { byRef(u"Colr", ParamType::Long) }, ParamType::Byte,
        [](Class1&, CallArgs& a) { return Variant(util::RgbR(a[0].longValue())); } });
    table.add({ u"RgbG", MemberKind::Method, { byRef(u"Colr", ParamType::Long) }, ParamType::Byte,
        [](Class1&, CallArgs& a) { return Variant(util::RgbG(a[0].longValue())); } });
    table.add({ u"RgbB", MemberKind::Method, { byRef(u"Colr", ParamType::Long) }, ParamType::Byte,
        [](Class1&, CallArgs& a) { return Variant(util::RgbB(a[0].longValue())); } });
    table.add({ u"Get_CoputerName", MemberKind::Method, {}, ParamType::String,
        [](Class1&, CallArgs&) { return Variant(util::Get_CoputerName()); } });
    table.add({ u"Get_UserName", MemberKind::Method, {}, ParamType::String,
        [](Class1&, CallArgs&) { return Variant(util::Get_UserName()); } });
    if (edition == Edition::Current) {
        table.add({ u"Allow_Only_azAZ_01", MemberKind::Method, { text(u"STr1") }, ParamType::Any,
            [](Class1&, CallArgs& a) { return Variant(util::Allow_Only_azAZ_01(a[0].string())); } });
    }
}

}  // namespace vm::server
