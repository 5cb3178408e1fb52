/*
 * Checks cutIntoColumns, which splits each line of a print file at column marks into the cells of
 * a sheet, and ColumnMarks, which records those marks. cut writes the text to a file, cuts it into
 * a new workbook and saves it. It then reads back the non-empty cells as a map from coordinate to
 * value, and can also collect what the row callback reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "export/ColumnExport.h"
#include "export/ColumnMarks.h"
#include "export/ExportTestSupport.h"
#include "support/TempRoot.h"
#include "support/XlsxDump.h"

using namespace vm;
using nlohmann::json;

namespace {

// Cuts `text` at `marks` into a workbook and reads its cells back as {coordinate: value}.
json cut(const test::TempRoot& root, const std::string& text, const std::vector<int16_t>& marks,
    std::vector<int32_t>* rowsSeen = nullptr)
{
    const auto printFile = root.path() / "report.prn";
    test::writeFile(printFile, text);
    auto workbook = platform::sheet::Workbook::create();
    exporters::cutIntoColumns(printFile, marks, workbook->sheet(1), [&](int32_t nextRow) {
        if (rowsSeen)
            rowsSeen->push_back(nextRow);
    });
    const auto file = root.path() / "columns.xls";
    workbook->saveAs(file);
    const auto dump = test::dumpWorkbook(file);
    EXPECT_EQ(dump.status, 0);
    json cells = json::object();
    for (const auto& cell : dump.json.at("cells")) {
        // Empty cells are dropped, so a case lists only the cells that hold something.
        if (!cell.at("value").is_null())
            cells[cell.at("coordinate").get<std::string>()] = cell.at("value");
    }
    return cells;
}

}  // namespace

TEST(ColumnExport, EachLineIsCutAtTheMarks)
{
    test::TempRoot root;
    struct Case {
        const char* label;
        std::string text;
        std::vector<int16_t> marks;
        json cells;
    };
    // Entry 0 is 0, and each mark starts a cell that runs to the next mark. With 0, 10, 25, 40 the
    // first line gives characters 0-9, 10-24 and 25-39, and the trailing 0 ends the list, so the
    // text from 40 on is lost. In the second line B2 is " 12345678", which reads back as a number.
    const Case cases[] = {
        { "marks 10, 25, 40; the text after the last mark is left out",
            "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij\r\nshort line 12345678\r\n", { 0, 10, 25, 40, 0 },
            { { "A1", "0123456789" }, { "B1", "ABCDEFGHIJKLMNO" }, { "C1", "PQRSTUVWXYZabcd" }, { "A2", "short line" },
                { "B2", 12345678 } } },
        { "marks out of order: negative lengths leave cells empty", "0123456789ABCDEFGHIJ\r\n", { 0, 12, 4, 0 },
            { { "A1", "0123456789AB" } } },
        { "lines end at CR or CR LF; a lone LF stays in the line, and out of the cell", "ab\rcd\ne\r\n", { 0, 9, 0 },
            { { "A1", "ab" }, { "A2", "cde" } } },
        // The printer's codes once ended up in the cells, and amounts were text.
        { "control bytes are left out; printed amounts become numbers",
            "\x1b"
            "EBILL\x1b"
            "F  -1,23,456.50  00123  12abc\x0c\r\n",
            { 0, 8, 22, 29, 37, 0 },
            { { "A1", "EBILLF" }, { "B1", -123456.5 }, { "C1", "  00123" }, { "D1", "  12abc" } } },
        { "no marks: only empty text", "anything\r\n", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, json::object() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cut(root, c.text, c.marks), c.cells) << c.label;
}

TEST(ColumnExport, CountsTheRowsAsItGoes)
{
    test::TempRoot root;
    std::vector<int32_t> rows;
    cut(root, "a\r\nb\r\nc", { 0, 1, 0 }, &rows);
    // The callback runs once per line with the row the next line goes to. Three lines give 2, 3
    // and 4, and the last line counts even without a line end.
    EXPECT_EQ(rows, (std::vector<int32_t> { 2, 3, 4 }));
}

TEST(ColumnMarks, RecordingsWriteFromEntryOneAndEndWithZero)
{
    exporters::ColumnMarks marks;
    // A fresh list is eleven zeros, before any recording.
    EXPECT_EQ(marks.entries(), std::vector<int16_t>(11, 0));
    marks.startRecording();
    for (const int16_t column : { 10, 25, 40 })
        EXPECT_TRUE(marks.take(column));
    marks.finishRecording();
    EXPECT_EQ(marks.entries(), (std::vector<int16_t> { 0, 10, 25, 40, 0 }));

    // A second, shorter recording: the first one's later marks do not come back.
    marks.startRecording();
    marks.take(5);
    marks.finishRecording();
    // Finishing writes the closing 0 right after the last mark taken, which cuts the list short.
    EXPECT_EQ(marks.entries(), (std::vector<int16_t> { 0, 5, 0 }));
}

TEST(ColumnMarks, AFullListRefusesFurtherMarks)
{
    exporters::ColumnMarks marks;
    marks.startRecording();
    for (int i = 1; i <= exporters::ColumnMarks::MaxMarks; ++i)
        ASSERT_TRUE(marks.take(static_cast<int16_t>(i)));
    EXPECT_FALSE(marks.take(999));
    EXPECT_EQ(marks.entries().size(), static_cast<size_t>(exporters::ColumnMarks::MaxMarks) + 2);
    // Marks are taken from entry 1, so entry MaxMarks holds the last accepted mark, and the
    // refused 999 leaves no trace.
    EXPECT_EQ(marks.entries()[exporters::ColumnMarks::MaxMarks], exporters::ColumnMarks::MaxMarks);
    EXPECT_EQ(marks.entries().back(), 0);
}
