#include "server/Class1Members.h"
#include "util/KeyFilters.h"
#include "util/NumberHelpers.h"
#include "util/NumberWords.h"

namespace vm::server {

using namespace automation;
using settings::Edition;

void addNumberMembers(Class1Table& table, Edition edition)
{
    const bool first = edition == Edition::First;
    const auto crore = first ? util::CroreGroup::No : util::CroreGroup::Yes;

    table.add({ u"NumToText", MemberKind::Method,
        { Param { u"Num", ParamType::Double, first ? PassBy::Reference : PassBy::Value } }, ParamType::String,
        [crore](Class1&, CallArgs& a) { return Variant(util::NumToText(a[0].doubleValue(), crore)); } });
    table.add({ u"Desi", MemberKind::Method, { byRef(u"Kk", ParamType::Double) }, ParamType::Single,
        [](Class1&, CallArgs& a) { return Variant(util::Desi(a[0].doubleValue())); } });
    table.add({ u"round_curr", MemberKind::Method, { byRef(u"currValue", ParamType::Any) }, ParamType::Any,
        [](Class1&, CallArgs& a) { return util::round_curr(a[0]); } });
    table.add({ u"MaximumValue", MemberKind::Method, { byRef(u"Val", ParamType::Array) }, ParamType::Double,
        [](Class1&, CallArgs& a) { return Variant(util::MaximumValue(a[0].array())); } });
    table.add({ u"MinimamValue", MemberKind::Method, { byRef(u"Val", ParamType::Array) }, ParamType::Double,
        [](Class1&, CallArgs& a) { return Variant(util::MinimamValue(a[0].array())); } });
    table.add({ u"OnlyNum", MemberKind::Method, { byRef(u"KEY", ParamType::Integer) }, ParamType::Integer,
        [](Class1&, CallArgs& a) { return Variant(util::OnlyNum(a[0].integer())); } });
}

}  // namespace vm::server
