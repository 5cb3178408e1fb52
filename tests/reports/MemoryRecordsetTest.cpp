/*
 * Checks that an in-memory recordset built from a field-name list and rows returns each value
 * unchanged, and that it refuses rows whose width differs from the field list.
 */
#include "reports/MemoryRecordset.h"

#include <gtest/gtest.h>

#include "automation/Conversions.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {
namespace {

using automation::Variant;

TEST(MemoryRecordset, KeepsEveryValueTypeAsGiven)
{
    // One value per variant type, including both Null and the default-constructed Empty, each put
    // into its own one-field row; reading it back with u"v" also depends on the field "V" matching
    // regardless of case.
    const Variant values[] = {
        Variant::null(),
        Variant(),
        Variant(true),
        Variant(uint8_t { 7 }),
        Variant(int16_t { -3 }),
        Variant(int32_t { 100000 }),
        Variant(1.5f),
        Variant(2.25),
        Variant(automation::Currency { 123456 }),
        Variant(automation::makeDate(2024, 3, 1, 12, 0, 0)),
        Variant(u"text"),
    };
    std::vector<std::vector<Variant>> rows;
    for (const auto& value : values)
        rows.push_back({ value });
    auto recordset = makeMemoryRecordset({ u"V" }, rows);
    for (const auto& value : values) {
        EXPECT_EQ(recordset->value(u"v"), value) << automation::typeName(value.type());
        recordset->MoveNext();
    }
    EXPECT_TRUE(recordset->isEOF());
}

TEST(MemoryRecordset, RejectsRowsOfAnotherLength)
{
    // Checked against two fields: one short row, a good row followed by a long one, and a single
    // empty row, each of which must raise 5.
    const std::vector<std::vector<Variant>> cases[] = {
        { { u"a" } },
        { { u"a", u"b" }, { u"a", u"b", u"c" } },
        { {} },
    };
    for (const auto& rows : cases)
        EXPECT_AUTOMATION_ERROR(makeMemoryRecordset({ u"A", u"B" }, rows), 5);
}

}  // namespace
}  // namespace vm::reports
