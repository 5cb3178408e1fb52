#include "server/Class1Members.h"
#include "util/AmountWords.h"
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
    if (edition == Edition::Current) {
        // NumToText keeps its words as hosts print them; this one says any amount of the
        // range in plain English, with the host's currency words.
        table.add({ u"AmountInWords", MemberKind::Method,
            { byVal(u"Amount", ParamType::Any), optional(byVal(u"Rupees", ParamType::String), u"Rupees"),
                optional(byVal(u"Paise", ParamType::String), u"Paise"),
                optional(byVal(u"Only", ParamType::Boolean), true),
                optional(byVal(u"Lakh", ParamType::String), u"Lakh"),
                optional(byVal(u"Paisa", ParamType::String), u"Paisa") },
            ParamType::String, [](Class1&, CallArgs& a) {
                const util::AmountWordsOptions options { .rupees = a.string(1),
                    .paise = a.string(2),
                    .only = a[3].boolean(),
                    .lakh = a.string(4),
                    .paisa = a.string(5) };
                return Variant(util::AmountInWords(util::amountInPaise(a[0]), options));
            } });
    }
}

}  // namespace vm::server
