/*
 * Tests GroupedRun, which walks a recordset once and calls a Hooks object to end groups, begin
 * groups, write each detail row and finish. A column's GTot1 names the inner group field and its
 * GTot2 the outer one. DupPrintField names a key whose repeats mark a row as a duplicate.
 * RecordingHooks turns each call into a short word, so a case can compare the whole sequence.
 */
#include "reports/GroupedRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/Text.h"
#include "reports/ColumnFormat.h"
#include "reports/MemoryRecordset.h"

namespace vm::reports {
namespace {

using automation::Variant;

// The hooks' calls as short words: "end I", "end O", "end IO", "begin O", "begin I",
// "detail" (or "dup" for a repeated key) and "finish" or "finish empty".
class RecordingHooks final : public GroupedRun::Hooks {
public:
    // One word for each call: "end I" for the inner group, "end O" for the outer, "end IO" when
    // both end on the same record.
    void groupsEnd(bool inner, bool outer) override
    {
        calls.push_back(std::string("end ") + (inner ? "I" : "") + (outer ? "O" : ""));
    }
    void groupsBegin(bool outer) override { calls.push_back(outer ? "begin O" : "begin I"); }
    void detail(bool duplicate) override { calls.push_back(duplicate ? "dup" : "detail"); }
    void end(bool anyRecord) override { calls.push_back(anyRecord ? "finish" : "finish empty"); }

    std::vector<std::string> calls;
};

// The data always has the fields Outer, Inner and V, so each row gives its values in that order.
std::vector<std::string> walk(std::vector<ColumnFormat> columns, const std::vector<std::vector<Variant>>& rows)
{
    auto data = makeMemoryRecordset({ u"Outer", u"Inner", u"V" }, rows);
    GroupedRun run(columns, columns.front(), *data);
    RecordingHooks hooks;
    run.run(hooks);
    return hooks.calls;
}

ColumnFormat column(std::u16string GTot1, std::u16string GTot2, std::u16string dupField = u"")
{
    ColumnFormat format;
    format.fNM = u"V";
    format.GTot1 = std::move(GTot1);
    format.GTot2 = std::move(GTot2);
    format.DupPrintField = std::move(dupField);
    return format;
}

TEST(GroupedRun, BreaksGroupsInTheOrderTheReportsWriteThem)
{
    // n stands for Null in the key columns.
    const Variant n = Variant::null();
    struct Case {
        const char* what;
        std::vector<ColumnFormat> columns;
        std::vector<std::vector<Variant>> rows;
        std::vector<std::string> calls;
    };
    // Trace of the inner and outer case. The first record begins the outer group, which covers the
    // inner. "a" to "A" makes no break, so keys compare without regard to case. "A" to "b" ends
    // and begins the inner group. "N" to "S" ends both and begins a new outer group. In "last
    // column wins" the second column names Inner, so the change of Outer from N to S makes no
    // break.
    const Case cases[] = {
        { "no groups", { column(u"", u"") }, { { n, n, 1 }, { n, n, 2 } }, { "detail", "detail", "finish" } },
        { "an empty recordset", { column(u"Inner", u"Outer") }, {}, { "finish empty" } },
        { "inner and outer", { column(u"Inner", u"Outer") },
            { { u"N", u"a", 1 }, { u"N", u"A", 2 }, { u"N", u"b", 3 }, { u"S", u"b", 4 } },
            { "begin O", "detail", "detail", "end I", "begin I", "detail", "end IO", "begin O", "detail", "finish" } },
        { "the last column naming a group wins", { column(u"Outer", u""), column(u"Inner", u"") },
            { { u"N", u"a", 1 }, { u"S", u"a", 2 } }, { "begin I", "detail", "detail", "finish" } },
        // One rule for all three reports: the first record begins a group whatever its
        // key, so a group whose key is an empty text gets its totals like any other.
        { "an empty key is a group of its own", { column(u"Inner", u"") },
            { { n, u"", 1 }, { n, u"", 2 }, { n, u"B", 3 } },
            { "begin I", "detail", "detail", "end I", "begin I", "detail", "finish" } },
        { "Null differs from an empty text", { column(u"Inner", u"") }, { { n, u"", 1 }, { n, n, 2 } },
            { "begin I", "detail", "end I", "begin I", "detail", "finish" } },
        { "repeated keys, Null never repeated", { column(u"", u"", u"Outer") },
            { { u"x", n, 1 }, { u"x", n, 2 }, { n, n, 3 }, { n, n, 4 }, { u"x", n, 5 } },
            { "detail", "dup", "detail", "detail", "detail", "finish" } },
    };
    // In the repeated-keys case only the second "x" is a duplicate. Null after Null is never one,
    // and an "x" that follows Null is not one either.
    for (const auto& c : cases)
        EXPECT_EQ(walk(c.columns, c.rows), c.calls) << c.what;
}

// The second column's GTot2 names a field the data lacks. missingGroupField reports it, and the
// run still finishes. Each plan holds the ordinal of its column's field: 2 for V and -1 for the
// missing one. GTot1 given as lower-case "inner" still sets innerTotal, and outerTotal follows
// GTot2 even though its field does not exist.
TEST(GroupedRun, PlansEachColumnAndNamesAMissingGroupField)
{
    std::vector<ColumnFormat> columns { column(u"inner", u""), column(u"", u"Nowhere") };
    columns[1].fNM = u"Missing";
    auto data = makeMemoryRecordset({ u"Outer", u"Inner", u"V" }, {});
    GroupedRun run(columns, columns.front(), *data);
    EXPECT_EQ(run.missingGroupField(), std::optional<std::u16string>(u"Nowhere"));
    RecordingHooks hooks;
    run.run(hooks);
    EXPECT_EQ(hooks.calls, std::vector<std::string> { "finish empty" });
    ASSERT_EQ(run.plans().size(), 2u);
    EXPECT_EQ(run.plans()[0].ordinal, 2);
    EXPECT_TRUE(run.plans()[0].innerTotal);
    EXPECT_FALSE(run.plans()[0].outerTotal);
    EXPECT_EQ(run.plans()[1].ordinal, -1);
    EXPECT_TRUE(run.plans()[1].outerTotal);
}

}  // namespace
}  // namespace vm::reports
