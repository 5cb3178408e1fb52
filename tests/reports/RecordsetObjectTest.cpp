/*
 * Tests the late-bound wrapper around a recordset: recordsetVariant gives a Recordset object whose
 * Fields collection hands out Field objects, all reached through invoke by member name. A Field
 * keeps reading whichever record is current, so cursor moves made on the Recordset object show up
 * in Field objects fetched earlier. recordsetOf unwraps the object back to the same recordset and
 * raises an error for any other value.
 */
#include "reports/RecordsetObject.h"

#include <gtest/gtest.h>

#include "automation/Conversions.h"
#include "reports/MemoryRecordset.h"
#include "support/RecordingObject.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {
namespace {

using automation::InvokeKind;
using automation::Variant;

std::shared_ptr<Recordset> fruit()
{
    return makeMemoryRecordset({ u"Name", u"Qty" }, { { u"Apples", int32_t { 12 } }, { u"Pears", Variant::null() } });
}

// A late-bound read with arguments, as a host's Fields("Qty") makes it.
Variant getWith(const Variant& object, std::u16string_view member, std::vector<Variant> args)
{
    // An empty member name reaches the object's default member, as in Fields("QTY") or Rst("qty").
    return object.object()->invoke(member, InvokeKind::PropertyGet, args);
}

TEST(RecordsetObject, ReadsFieldsLateBound)
{
    const Variant rst = recordsetVariant(fruit());
    const Variant fields = rst.object()->get(u"Fields");
    // Six spellings of one lookup must all reach the Qty field: names in any case, ordinal 1 as a
    // 16-bit integer or as the double 1.0, through Item or the default member, or through Fields
    // or the default member on the recordset itself.
    const struct {
        const char* what;
        Variant field;
    } items[] = {
        { "Fields.Item(\"qty\")", getWith(fields, u"Item", { u"qty" }) },
        { "Fields(\"QTY\")", getWith(fields, u"", { u"QTY" }) },
        { "Fields(1)", getWith(fields, u"", { int16_t { 1 } }) },
        { "Fields(1.0)", getWith(fields, u"Item", { 1.0 }) },
        { "Rst.Fields(\"Qty\")", getWith(rst, u"Fields", { u"Qty" }) },
        { "Rst(\"qty\")", getWith(rst, u"", { u"qty" }) },
    };
    for (const auto& item : items) {
        ASSERT_TRUE(item.field.isObject()) << item.what;
        EXPECT_EQ(item.field.object()->className(), u"Field") << item.what;
        EXPECT_EQ(item.field.object()->get(u"Name"), Variant(u"Qty")) << item.what;
        EXPECT_EQ(item.field.object()->get(u"Value"), Variant(int32_t { 12 })) << item.what;
        // A Field's default value is its Value; CStr of a Field below likewise converts to the
        // current value, Apples.
        EXPECT_EQ(item.field.object()->defaultValue(), Variant(int32_t { 12 })) << item.what;
    }
    EXPECT_EQ(fields.object()->get(u"Count"), Variant(int32_t { 2 }));
    EXPECT_EQ(getWith(fields, u"Item", { int32_t { 0 } }).object()->get(u"Name"), Variant(u"Name"));
    EXPECT_EQ(automation::CStr(getWith(rst, u"Fields", { u"Name" })), u"Apples");
}

TEST(RecordsetObject, MovesAndCountsLateBound)
{
    const Variant rst = recordsetVariant(fruit());
    auto& object = *rst.object();
    EXPECT_EQ(object.className(), u"Recordset");
    const Variant qty = getWith(rst, u"Fields", { u"Qty" });
    EXPECT_EQ(object.get(u"RecordCount"), Variant(int32_t { 2 }));
    EXPECT_EQ(object.get(u"EOF"), Variant(false));
    object.call(u"MoveNext");
    // Pears has a Null Qty, so the Field fetched before MoveNext must now read Null.
    EXPECT_EQ(qty.object()->get(u"Value"), Variant::null()) << "a field reads the current record";
    // Member names are matched regardless of case, as movenext and eof show.
    object.call(u"movenext");
    EXPECT_EQ(object.get(u"eof"), Variant(true));
    // At EOF the Field raises 3021; MoveLast then brings it back to the Pears record.
    EXPECT_AUTOMATION_ERROR(qty.object()->get(u"Value"), 3021);
    object.call(u"MoveLast");
    EXPECT_EQ(qty.object()->get(u"Value"), Variant::null());
    object.call(u"MoveFirst");
    EXPECT_EQ(qty.object()->get(u"Value"), Variant(int32_t { 12 }));
}

TEST(RecordsetObject, RaisesItemNotFoundForUnknownFields)
{
    const Variant rst = recordsetVariant(fruit());
    const Variant fields = rst.object()->get(u"Fields");
    // An unknown name, ordinal 2 just past the last of two fields, -1, and the text "1", which is
    // looked up as a name and not turned into an ordinal.
    const Variant indexes[] = { Variant(u"Price"), Variant(int32_t { 2 }), Variant(int32_t { -1 }), Variant(u"1") };
    for (const auto& index : indexes) {
        EXPECT_AUTOMATION_ERROR(getWith(fields, u"Item", { index }), 3265);
        EXPECT_AUTOMATION_ERROR(getWith(rst, u"Fields", { index }), 3265);
    }
    // A member the Recordset object lacks gives 438.
    EXPECT_AUTOMATION_ERROR(rst.object()->get(u"Sort"), 438);
}

TEST(RecordsetOf, GivesBackTheWrappedRecordset)
{
    const auto recordset = fruit();
    EXPECT_EQ(recordsetOf(recordsetVariant(recordset)), recordset);
}

TEST(RecordsetOf, RejectsOtherValues)
{
    // Any non-object value, or an object of another class, raises 13; only a null object pointer
    // raises 91.
    const struct {
        const char* what;
        Variant value;
        int error;
    } cases[] = {
        { "number", Variant(int32_t { 12 }), 13 },
        { "text", Variant(u"select 1"), 13 },
        { "Null", Variant::null(), 13 },
        { "Empty", Variant(), 13 },
        { "other object", Variant(std::shared_ptr<automation::Object>(std::make_shared<test::RecordingObject>())), 13 },
        { "Nothing", Variant(std::shared_ptr<automation::Object>()), 91 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_AUTOMATION_ERROR(recordsetOf(c.value), c.error);
    }
}

}  // namespace
}  // namespace vm::reports
