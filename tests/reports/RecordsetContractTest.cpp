/*
 * Runs one set of expectations against the memory, CSV and SQLite recordsets so that all three
 * behave alike. Each source is opened through its entry in sources, then read by ordinal and by
 * name and compared with items, the expected typed values. The tests cover field metadata,
 * case-insensitive names, errors for unknown fields or ordinals, cursor movement alongside
 * RecordCount, and an empty source standing at EOF from the start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ReportsTestSupport.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "reports/CsvRecordset.h"
#include "reports/MemoryRecordset.h"
#include "reports/SqliteRecordset.h"
#include "support/TempRoot.h"
#include "util/ErrorMatchers.h"

namespace vm::reports {
namespace {

using automation::makeDate;
using automation::Variant;

// The same three items from each source: text, whole number, fraction, date, Null.
const std::vector<std::u16string> fields { u"Name", u"Qty", u"Price", u"Day", u"Note" };
// The rows cover edge cases: a comma inside text, a leap day, a Null, a negative number, a date
// with a time of day and embedded double quotes.
const std::vector<std::vector<Variant>> items {
    { u"Apples", int32_t { 12 }, 2.5, makeDate(2024, 1, 31), u"fresh" },
    { u"Pears, ripe", int32_t { 3 }, 0.75, makeDate(2024, 2, 29), Variant::null() },
    { Variant(u"Plums"), int32_t { -7 }, 1000.0, makeDate(2023, 12, 1, 8, 30, 0), u"said \"hi\"" },
};

std::shared_ptr<Recordset> itemsInSqlite(const std::filesystem::path& folder)
{
    const auto path = folder / "items.db";
    // Dates are stored as text and the price as 1e3, yet the recordset must still yield a date and
    // the double 1000.0 to match items.
    test::execSql(path,
        "create table items(Name text, Qty integer, Price real, Day date, Note text);"
        "insert into items values('Apples', 12, 2.5, '2024-01-31', 'fresh');"
        "insert into items values('Pears, ripe', 3, 0.75, '2024-02-29', null);"
        "insert into items values('Plums', -7, 1e3, '2023-12-01 08:30:00', 'said \"hi\"');");
    // Ordering by rowid keeps insertion order, so row indexes line up with items.
    return openSqliteRecordset(automation::fromUtf8(path.string()), u"select * from items order by rowid");
}

struct Source {
    const char* name;
    // Receives a scratch folder; only the SQLite source writes into it, and the other two ignore
    // it.
    std::function<std::shared_ptr<Recordset>(const std::filesystem::path&)> open;
};

const Source sources[] = {
    { "memory", [](const std::filesystem::path&) { return makeMemoryRecordset(fields, items); } },
    { "csv",
        [](const std::filesystem::path&) {
            return openCsvRecordset(automation::fromUtf8(VM003_TEST_DATA "/items.csv"));
        } },
    { "sqlite", itemsInSqlite },
};

void expectRecord(const Recordset& recordset, size_t row, const char* source)
{
    ASSERT_FALSE(recordset.isEOF()) << source << " row " << row;
    for (int i = 0; i < recordset.fieldCount(); ++i) {
        // Reading by ordinal and reading by name must agree, each compared with the same expected
        // cell.
        EXPECT_EQ(recordset.value(i), items[row][i]) << source << " row " << row << " field " << i;
        EXPECT_EQ(recordset.value(fields[i]), items[row][i]) << source << " row " << row << " field " << i;
    }
}

TEST(RecordsetSources, ReadTheSameTypedValues)
{
    test::TempRoot root;
    for (const auto& source : sources) {
        auto recordset = source.open(root.path());
        ASSERT_EQ(recordset->fieldCount(), 5) << source.name;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(recordset->fieldName(i), fields[i]) << source.name;
        // A freshly opened recordset stands on the first record, so after three MoveNext calls it
        // must be at EOF.
        for (size_t row = 0; row < items.size(); ++row) {
            expectRecord(*recordset, row, source.name);
            recordset->MoveNext();
        }
        EXPECT_TRUE(recordset->isEOF()) << source.name;
    }
}

TEST(RecordsetSources, MatchNamesWithoutRegardToCase)
{
    test::TempRoot root;
    for (const auto& source : sources) {
        auto recordset = source.open(root.path());
        // A fresh recordset is on the Apples row, whose Qty is 12.
        for (const char16_t* name : { u"qty", u"QTY", u"qTy" })
            EXPECT_EQ(recordset->value(name), Variant(int32_t { 12 })) << source.name;
        EXPECT_EQ(recordset->fieldIndex(u"PRICE"), 2) << source.name;
        // fieldIndex reports an unknown name as an empty optional rather than raising, unlike
        // value.
        EXPECT_EQ(recordset->fieldIndex(u"Cost"), std::nullopt) << source.name;
    }
}

TEST(RecordsetSources, RaiseItemNotFoundForMissingNamesAndOrdinals)
{
    test::TempRoot root;
    for (const auto& source : sources) {
        auto recordset = source.open(root.path());
        SCOPED_TRACE(source.name);
        EXPECT_AUTOMATION_ERROR(recordset->value(u"Cost"), 3265);
        // There are five fields with ordinals 0 to 4, so 5 is one past the end and -1 is one
        // before the start.
        EXPECT_AUTOMATION_ERROR(recordset->value(5), 3265);
        EXPECT_AUTOMATION_ERROR(recordset->value(-1), 3265);
        EXPECT_AUTOMATION_ERROR(recordset->fieldName(5), 3265);
        // Also pins the exact description text of error 3265, not just its number.
        try {
            recordset->value(u"Cost");
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.description(),
                u"Item cannot be found in the collection corresponding to the requested name or ordinal.");
        }
    }
}

TEST(RecordsetSources, MoveThroughTheRecordsAsTheGeneratorsDo)
{
    test::TempRoot root;
    for (const auto& source : sources) {
        auto recordset = source.open(root.path());
        SCOPED_TRACE(source.name);
        // RecordCount must be 3 before and after MoveLast and must stay unchanged through later
        // moves.
        EXPECT_EQ(recordset->RecordCount(), 3);
        recordset->MoveLast();
        expectRecord(*recordset, 2, source.name);
        EXPECT_EQ(recordset->RecordCount(), 3);
        // Stepping past the last record gives EOF; from there, reading a value or moving on raises
        // 3021, yet MoveLast and MoveFirst still bring the cursor back.
        recordset->MoveNext();
        EXPECT_TRUE(recordset->isEOF());
        EXPECT_AUTOMATION_ERROR(recordset->value(u"Name"), 3021);
        EXPECT_AUTOMATION_ERROR(recordset->MoveNext(), 3021);
        recordset->MoveLast();
        expectRecord(*recordset, 2, source.name);
        recordset->MoveFirst();
        expectRecord(*recordset, 0, source.name);
        recordset->MoveNext();
        expectRecord(*recordset, 1, source.name);
        recordset->MoveFirst();
        expectRecord(*recordset, 0, source.name);
        EXPECT_EQ(recordset->RecordCount(), 3);
    }
}

TEST(RecordsetSources, StandAtEofWhenEmpty)
{
    test::TempRoot root;
    // Each empty source still has the two fields a and b: a table with no rows, a CSV with only a
    // header line, and a memory recordset with no rows.
    test::execSql(root.path() / "empty.db", "create table t(a integer, b text);");
    test::writeFile(root.path() / "empty.csv", "a,b\r\n");
    const struct {
        const char* name;
        std::shared_ptr<Recordset> recordset;
    } cases[] = {
        { "memory", makeMemoryRecordset({ u"a", u"b" }, {}) },
        { "csv", openCsvRecordset(automation::fromUtf8((root.path() / "empty.csv").string())) },
        { "sqlite",
            openSqliteRecordset(automation::fromUtf8((root.path() / "empty.db").string()), u"select a, b from t") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.recordset->isEOF());
        EXPECT_EQ(c.recordset->fieldCount(), 2);
        EXPECT_EQ(c.recordset->fieldName(1), u"b");
        // On an empty source MoveLast and MoveFirst succeed and leave EOF set; only reading a
        // value and MoveNext raise 3021.
        c.recordset->MoveLast();
        EXPECT_TRUE(c.recordset->isEOF());
        EXPECT_EQ(c.recordset->RecordCount(), 0);
        c.recordset->MoveFirst();
        EXPECT_TRUE(c.recordset->isEOF());
        EXPECT_AUTOMATION_ERROR(c.recordset->value(u"a"), 3021);
        EXPECT_AUTOMATION_ERROR(c.recordset->MoveNext(), 3021);
    }
}

}  // namespace
}  // namespace vm::reports
