/*
 * Tests that a recordset opened on an SQLite database turns each column value into a Variant and
 * surfaces failures as automation errors. Values are typed by what SQLite stored, except that text
 * in a column declared date or datetime becomes a date when it parses as one. Rows are fetched one
 * step at a time, so a fault in a later row appears only when the cursor moves onto it. Preparing
 * or opening failures raise number 5 with SQLite's message, and a missing database raises 53.
 * Every test builds its database with the fixture's database() helper.
 */
#include "reports/SqliteRecordset.h"

#include <gtest/gtest.h>

#include "ReportsTestSupport.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "support/TempRoot.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {
namespace {

using automation::makeDate;
using automation::Variant;

class SqliteRecordsetTest : public ::testing::Test {
protected:
    // Runs sql on data.db in this test's temporary root and returns that path as UTF-16, which is
    // the form openSqliteRecordset takes. The file is created on first use, so a second call in
    // the same test adds to the same database.
    std::u16string database(const char* sql)
    {
        const auto path = m_root.path() / "data.db";
        test::execSql(path, sql);
        return automation::fromUtf8(path.string());
    }

    test::TempRoot m_root;
};

TEST_F(SqliteRecordsetTest, TypesValuesByStorageClassAndDeclaredDate)
{
    // Row one holds values that fit their types. Row two pushes past them: 3000000000 exceeds
    // int32 and comes back as the double 3000000000.0, and 'soon' and '2024-02-30' in
    // date-declared columns fail to parse and stay text. The same text '2024-01-31' is text in
    // column s but a date in column d. Column n has no declared type, and -2147483648 still fits
    // int32.
    const auto path = database(
        "create table t(i integer, r real, s text, d date, dt datetime, n, b blob);"
        "insert into t values(2147483647, 1.5, '2024-01-31', '2024-01-31', '2024-05-06 07:08:09', null, x'00ff');"
        "insert into t values(3000000000, 2, 'x', 'soon', '2024-02-30', -2147483648, null);");
    const struct {
        const char* sql;
        std::vector<Variant> values;
    } cases[] = {
        { "select i, r, s, d, dt, n, b from t order by rowid",
            { int32_t { 2147483647 }, 1.5, u"2024-01-31", makeDate(2024, 1, 31), makeDate(2024, 5, 6, 7, 8, 9),
                Variant::null(), automation::SafeArray { 0, { Variant(uint8_t { 0 }), Variant(uint8_t { 255 }) } } } },
        { "select i, r, s, d, dt, n, b from t order by rowid desc",
            { 3000000000.0, 2.0, u"x", u"soon", u"2024-02-30", int32_t { -2147483647 - 1 }, Variant::null() } },
        // An expression has no declared type: its date-like text stays text.
        { "select d || '' as d from t order by rowid", { u"2024-01-31" } },
    };
    // Each case opens a fresh recordset and reads without moving, so the expected values are those
    // of the first row in the query's order.
    for (const auto& c : cases) {
        auto recordset = openSqliteRecordset(path, automation::fromUtf8(c.sql));
        // ASSERT rather than EXPECT, so the loop below never indexes past the fields that came
        // back.
        ASSERT_EQ(recordset->fieldCount(), static_cast<int>(c.values.size())) << c.sql;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(recordset->value(static_cast<int>(i)), c.values[i]) << c.sql << " column " << i;
    }
}

TEST_F(SqliteRecordsetTest, ReadsAHundredThousandRowsStepByStep)
{
    // The recursive query inserts ids 1 to 100000 with names 'row 1' to 'row 100000'.
    const auto path = database("create table big(id integer, name text);"
                               "with recursive c(x) as (select 1 union all select x + 1 from c limit 100000)"
                               " insert into big select x, 'row ' || x from c;");
    auto recordset = openSqliteRecordset(path, u"select id, name from big order by id");
    // The full count is expected before any stepping, and again after MoveLast.
    EXPECT_EQ(recordset->RecordCount(), 100000);
    int64_t sum = 0;
    int32_t rows = 0;
    for (; !recordset->isEOF(); recordset->MoveNext()) {
        // The column is declared id but read as u"ID", so the lookup by name must ignore case.
        sum += recordset->value(u"ID").longValue();
        ++rows;
    }
    EXPECT_EQ(rows, 100000);
    // The sum 1 + ... + 100000 is 5000050000, which is past the int32 range, hence the int64
    // accumulator.
    EXPECT_EQ(sum, int64_t { 100000 } * 100001 / 2);
    // After the loop has run to EOF, MoveLast must return to the final row, 'row 100000'.
    recordset->MoveLast();
    EXPECT_EQ(recordset->value(u"name"), Variant(u"row 100000"));
    EXPECT_EQ(recordset->RecordCount(), 100000);
}

// A query that fails on its 50 001st row: reading all rows when the recordset opens
// would fail at once; reading step by step reaches the fault only there.
TEST_F(SqliteRecordsetTest, ReachesAFaultyRowOnlyWhenSteppingToIt)
{
    const auto path = database("create table big(id integer primary key);"
                               "with recursive c(x) as (select 1 union all select x + 1 from c limit 100000)"
                               " insert into big select x from c;");
    // For ids above 50000, abs() of the smallest 64-bit integer overflows inside SQLite, so only
    // the step that evaluates row 50001 fails.
    auto recordset = openSqliteRecordset(path,
        u"select case when id > 50000 then abs(-9223372036854775807 - 1) else id end as id from big order by big.id");
    // Reads rows 1 to 49999 and steps past each one, leaving the cursor on row 50000, which is
    // still good.
    for (int32_t expected = 1; expected < 50000; ++expected) {
        ASSERT_EQ(recordset->value(u"id"), Variant(expected));
        recordset->MoveNext();
    }
    EXPECT_EQ(recordset->value(u"id"), Variant(int32_t { 50000 }));
    try {
        // This step evaluates row 50001 and must raise number 5 carrying SQLite's own message.
        recordset->MoveNext();
        ADD_FAILURE() << "the faulty row raised nothing";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), 5);
        EXPECT_EQ(error.description(), u"integer overflow");
    }
}

TEST_F(SqliteRecordsetTest, RaisesSqliteMessagesAsInvalidArguments)
{
    const auto path = database("create table t(a integer); insert into t values(1);");
    // 200 bytes of 'x' make a file that exists but that SQLite rejects with "file is not a
    // database".
    test::writeFile(m_root.path() / "text.db", std::string(200, 'x'));
    const auto notDatabase = automation::fromUtf8((m_root.path() / "text.db").string());
    // Each case gives number 5, with either SQLite's message or the recordset's own message.
    // Trailing text counts as a second statement even when it would not parse ("selec"), and an
    // empty query has no statement at all.
    const struct {
        std::u16string path;
        const char16_t* sql;
        const char16_t* description;
    } cases[] = {
        { path, u"select * from nowhere", u"no such table: nowhere" },
        { path, u"selec a from t", u"near \"selec\": syntax error" },
        { path, u"", u"no SQL statement" },
        { path, u"select a from t; select a from t", u"more than one SQL statement" },
        { path, u"select a from t; selec", u"more than one SQL statement" },
        { notDatabase, u"select * from t", u"file is not a database" },
    };
    for (const auto& c : cases) {
        try {
            openSqliteRecordset(c.path, c.sql);
            ADD_FAILURE() << automation::toUtf8(c.sql);
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), 5) << automation::toUtf8(c.sql);
            EXPECT_EQ(error.description(), c.description) << automation::toUtf8(c.sql);
        }
    }
    // Trailing spaces, a comment and an empty statement after the one real statement are all
    // accepted and still yield the value 1.
    for (const char16_t* sql : { u"select a from t;  ", u"select a from t; -- the only one\n;" })
        EXPECT_EQ(openSqliteRecordset(path, sql)->value(0), Variant(int32_t { 1 })) << automation::toUtf8(sql);
}

TEST_F(SqliteRecordsetTest, RaisesFileNotFoundForAMissingDatabase)
{
    // A missing database raises 53 rather than being created empty.
    EXPECT_AUTOMATION_ERROR(openSqliteRecordset(u"C:\\nowhere\\data.db", u"select 1"), 53);
    // Opening must create nothing, so no c/nowhere folder may appear under the test root.
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "c" / "nowhere"));
}

}  // namespace
}  // namespace vm::reports
