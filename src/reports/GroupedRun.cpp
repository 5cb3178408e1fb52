#include "reports/GroupedRun.h"

#include "automation/Conversions.h"
#include "automation/Text.h"

namespace vm::reports {

using automation::CStr;
using automation::Variant;

namespace {

// The group key of a field: its text in upper case (keys compare without regard to
// case); a Null is one blank.
std::u16string groupKeyText(const Variant& value)
{
    return value.isNull() ? std::u16string(u" ") : automation::upperCase(CStr(value));
}

// The text compared for repeated keys: a Null is no text.
std::u16string dupKeyText(const Variant& value)
{
    return value.isNull() ? std::u16string() : CStr(value);
}

}  // namespace

GroupedRun::GroupedRun(std::span<ColumnFormat> columns, const ColumnFormat& firstFormat, Recordset& rs)
    : m_columns(columns)
    , m_rs(rs)
    , m_dupField(firstFormat.DupPrintField)
{
    for (const auto& column : m_columns) {
        if (!column.GTot1.empty())
            m_inner.field = column.GTot1;
        if (!column.GTot2.empty())
            m_outer.field = column.GTot2;
    }
}

std::optional<std::u16string> GroupedRun::missingGroupField()
{
    for (GroupField* group : { &m_inner, &m_outer }) {
        if (!group->isSet())
            continue;
        const auto ordinal = m_rs.fieldIndex(group->field);
        if (!ordinal)
            return group->field;
        group->ordinal = *ordinal;
    }
    return std::nullopt;
}

// Field ordinals looked up once; a field the data lacks keeps -1, which raises the
// platform's "item not found" when its value is first read, as a lookup by name does.
void GroupedRun::planColumns()
{
    m_plans.clear();
    for (const auto& column : m_columns) {
        m_plans.push_back({ m_rs.fieldIndex(column.fNM).value_or(-1),
            m_inner.isSet() && automation::equalsIgnoreCase(column.GTot1, m_inner.field),
            m_outer.isSet() && automation::equalsIgnoreCase(column.GTot2, m_outer.field) });
    }
    for (GroupField* group : { &m_inner, &m_outer }) {
        if (group->isSet())
            group->ordinal = m_rs.fieldIndex(group->field).value_or(-1);
    }
    if (!m_dupField.empty())
        m_dupOrdinal = m_rs.fieldIndex(m_dupField).value_or(-1);
}

GroupedRun::Keys GroupedRun::currentKeys() const
{
    Keys keys;
    if (m_outer.isSet())
        keys.outer = groupKeyText(m_rs.value(m_outer.ordinal));
    if (m_inner.isSet())
        keys.inner = groupKeyText(m_rs.value(m_inner.ordinal)) + keys.outer;
    return keys;
}

void GroupedRun::breakGroups(const Keys& keys, Hooks& hooks)
{
    if (m_outer.isSet() && (!m_previous || keys.outer != m_previous->outer)) {
        if (m_previous)
            hooks.groupsEnd(m_inner.isSet() && keys.inner != m_previous->inner, /*outerEnds=*/true);
        hooks.groupsBegin(/*outerBegins=*/true);
        return;
    }
    if (m_inner.isSet() && (!m_previous || keys.inner != m_previous->inner)) {
        if (m_previous)
            hooks.groupsEnd(/*innerEnds=*/true, /*outerEnds=*/false);
        hooks.groupsBegin(/*outerBegins=*/false);
    }
}

void GroupedRun::run(Hooks& hooks)
{
    planColumns();
    m_previous.reset();
    std::u16string previousDupKey;
    for (int32_t recordCount = 0; !m_rs.isEOF(); ++recordCount) {
        const Keys keys = currentKeys();
        breakGroups(keys, hooks);
        bool duplicate = false;
        if (!m_dupField.empty()) {
            const Variant value = m_rs.value(m_dupOrdinal);
            duplicate = recordCount >= 1 && !value.isNull() && CStr(value) == previousDupKey;
            previousDupKey = dupKeyText(value);
        }
        hooks.detail(duplicate);
        m_previous = keys;
        m_rs.MoveNext();
    }
    hooks.end(m_previous.has_value());
}

}  // namespace vm::reports
