/*
 * Tests openCsvRecordset by writing bytes to data.csv under a temporary root and checking field
 * names, typed values, record counts or the automation error raised. Unquoted values take their
 * type from their text: Null, 32-bit integer, double, date or text. Quoted fields follow RFC 4180
 * and always give text. Malformed text raises error 5, and its description names the line. Host
 * paths are mapped beneath the temporary root, and a missing file raises 53.
 */
#include "reports/CsvRecordset.h"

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

class CsvRecordsetTest : public ::testing::Test {
protected:
    // Overwrites the same data.csv on each call, so a loop of cases reuses one file, and values
    // are read from the first record.
    std::shared_ptr<Recordset> open(std::string_view bytes)
    {
        const auto path = m_root.path() / "data.csv";
        test::writeFile(path, bytes);
        return openCsvRecordset(automation::fromUtf8(path.string()));
    }

    // Holds the test's files; the host path C:\Data in the last test resolves beneath this folder.
    test::TempRoot m_root;
};

TEST_F(CsvRecordsetTest, TypesUnquotedValuesByTheirText)
{
    // Worked cases: "2147483647" fits an int32 and stays an integer, while "2147483648" does not
    // and becomes a double. Leading zeros ("007"), a leading space and an exponent out of range
    // ("1e999") keep the text. A date that does not exist (2023-02-29) stays text. Quoting always
    // gives text, so a quoted empty field is an empty text while an unquoted empty field is Null.
    const struct {
        const char* field;
        Variant value;
    } cases[] = {
        { "", Variant::null() },
        { "12", int32_t { 12 } },
        { "-7", int32_t { -7 } },
        { "+5", int32_t { 5 } },
        { "0", int32_t { 0 } },
        { "2147483647", int32_t { 2147483647 } },
        { "2147483648", 2147483648.0 },
        { "2.5", 2.5 },
        { "-0.25", -0.25 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1e3", 1000.0 },
        { "2.5E-1", 0.25 },
        { "0.5", 0.5 },
        { "007", u"007" },
        { "-012", u"-012" },
        { "1e", u"1e" },
        { "12abc", u"12abc" },
        { "-", u"-" },
        { ".", u"." },
        { "1e999", u"1e999" },
        { "2024-02-29", makeDate(2024, 2, 29) },
        { "2024-05-06 07:08:09", makeDate(2024, 5, 6, 7, 8, 9) },
        { "2023-02-29", u"2023-02-29" },
        { "31-01-2024", u"31-01-2024" },
        { "Apples", u"Apples" },
        { " 12", u" 12" },
        { "\"12\"", u"12" },
        { "\"\"", u"" },
        { "\"2024-02-29\"", u"2024-02-29" },
    };
    for (const auto& c : cases) {
        // The second column W shows the first field ends at its comma and the next field still
        // reads as "x".
        const std::string text = std::string("V,W\r\n") + c.field + ",x\r\n";
        auto recordset = open(text);
        EXPECT_EQ(recordset->value(u"V"), c.value) << c.field;
        EXPECT_EQ(recordset->value(u"W"), Variant(u"x")) << c.field;
    }
}

TEST_F(CsvRecordsetTest, ReadsQuotedFieldsAsRfc4180WritesThem)
{
    // The names hold a comma and doubled quotes, a quoted value holds CR LF, and the blank line
    // between records is skipped, so RecordCount is 2 and not 3.
    auto recordset = open("\"Na,me\",\"Say \"\"so\"\"\"\n\"a\r\nb\",\"\"\"\"\n\nc,\"d,e\"\n");
    EXPECT_EQ(recordset->fieldName(0), u"Na,me");
    EXPECT_EQ(recordset->fieldName(1), u"Say \"so\"");
    EXPECT_EQ(recordset->value(0), Variant(u"a\r\nb"));
    EXPECT_EQ(recordset->value(1), Variant(u"\""));
    recordset->MoveNext();
    EXPECT_EQ(recordset->value(0), Variant(u"c"));
    EXPECT_EQ(recordset->value(1), Variant(u"d,e"));
    EXPECT_EQ(recordset->RecordCount(), 2);
}

TEST_F(CsvRecordsetTest, ReportsMalformedTextWithItsLine)
{
    const struct {
        const char* text;
        const char16_t* description;
    } cases[] = {
        { "a,b\r\n1,2\r\n3\r\n", u"CSV line 3: 1 fields, the first line has 2" },
        { "a,b\n1,2,3\n", u"CSV line 2: 3 fields, the first line has 2" },
        { "a,b\n\"x\ny\",1\n2,3,4\n", u"CSV line 4: 3 fields, the first line has 2" },
        { "a,b\n1,\"open\n", u"CSV line 2: quoted field not closed" },
        { "a,b\n\"x\"y,1\n", u"CSV line 2: text after a closing quote" },
    };
    for (const auto& c : cases) {
        try {
            open(c.text);
            ADD_FAILURE() << c.text;
        } catch (const automation::AutomationError& error) {
            EXPECT_EQ(error.number(), 5) << c.text;
            EXPECT_EQ(error.description(), c.description) << c.text;
        }
    }
}

TEST_F(CsvRecordsetTest, ReadsUtf8ElseTheSystemCodePage)
{
    // The first case is plain UTF-8. The second adds a byte-order mark, which must not reach the
    // field name. The third is not valid UTF-8, so it is read through the system code page.
    const struct {
        const char* bytes;
        const char16_t* name;
        const char16_t* value;
    } cases[] = {
        { "Name\nCaf\xC3\xA9\n", u"Name", u"Caf\u00E9" },
        { "\xEF\xBB\xBFName\nCaf\xC3\xA9\n", u"Name", u"Caf\u00E9" },
        { "Name\nCaf\xE9 \x80\n", u"Name", u"Caf\u00E9 \u20AC" },
    };
    for (const auto& c : cases) {
        auto recordset = open(c.bytes);
        EXPECT_EQ(recordset->fieldName(0), c.name) << c.bytes;
        EXPECT_EQ(recordset->value(0), Variant(c.value)) << c.bytes;
    }
}

TEST_F(CsvRecordsetTest, EndsRecordsAtLineFeedsAndAFinalCarriageReturn)
{
    // Both LF and CR LF end records, and a final lone CR ends the last one, so "2" reads as the
    // integer 2 and not as text ending in CR.
    auto recordset = open("a\r\n1\n2\r");
    EXPECT_EQ(recordset->RecordCount(), 2);
    recordset->MoveLast();
    EXPECT_EQ(recordset->value(u"a"), Variant(int32_t { 2 }));
}

TEST_F(CsvRecordsetTest, AnEmptyFileHasNoFieldsAndNoRecords)
{
    // An empty file gives zero fields and starts at EOF instead of raising an error.
    auto recordset = open("");
    EXPECT_EQ(recordset->fieldCount(), 0);
    EXPECT_TRUE(recordset->isEOF());
}

TEST_F(CsvRecordsetTest, MapsHostPathsAndRaisesFileNotFound)
{
    // The file on disk is c/data/items.csv, but it is opened as C:\Data\Items.csv and its field is
    // asked for as "qty". Both the path and the field name therefore match regardless of letter
    // case.
    std::filesystem::create_directories(m_root.path() / "c" / "data");
    test::writeFile(m_root.path() / "c" / "data" / "items.csv", "Qty\n4\n");
    EXPECT_EQ(openCsvRecordset(u"C:\\Data\\Items.csv")->value(u"qty"), Variant(int32_t { 4 }));
    EXPECT_AUTOMATION_ERROR(openCsvRecordset(u"C:\\Data\\missing.csv"), 53);
}

}  // namespace
}  // namespace vm::reports
