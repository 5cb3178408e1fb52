/*
 * Tests CellSpill, which takes records for cells (text, number, formula, blank, font) in any
 * order. It reads them back row by row, with each cell's records merged and later records winning.
 * readAll drains spill.read() into one flat list of ReadCells, ordered by row and then by column.
 * inRowOrder is expected true when rows were written without going back, and false after
 * shuffling. A spill can be read again after more records are added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/sheet/CellSpill.h"

namespace vm::platform::sheet {
namespace {

// A flattened SheetCell tagged with its row. The defaulted == lets whole lists be compared in one
// assertion.
struct ReadCell {
    int32_t row, column;
    CellKind kind;
    double number;
    std::string text;
    int32_t font;
    friend bool operator==(const ReadCell&, const ReadCell&) = default;
};

// Lets gtest print mismatched cells readably.
std::ostream& operator<<(std::ostream& os, const ReadCell& cell)
{
    return os << "(" << cell.row << "," << cell.column << " kind " << static_cast<int>(cell.kind) << " " << cell.number
              << " '" << cell.text << "' font " << cell.font << ")";
}

std::vector<ReadCell> readAll(CellSpill& spill)
{
    std::vector<ReadCell> all;
    auto reader = spill.read();
    int32_t row = 0;
    std::vector<SheetCell> cells;
    // next fills row and cells with the next row and returns false once every row has been read.
    // The same cells vector is passed on every call.
    while (reader.next(row, cells)) {
        for (const auto& cell : cells)
            all.push_back({ row, cell.column, cell.kind, cell.number, cell.text, cell.font });
    }
    return all;
}

TEST(CellSpillTest, MergesTheRecordsOfACellInTheOrderTheyCame)
{
    CellSpill spill;
    spill.putText(1, 3, "first");
    spill.putFont(1, 3, 2, 1);
    spill.putNumber(1, 1, CellKind::Number, 4.5);
    spill.putNumber(1, 3, CellKind::Date, 45000.25);  // replaces the text, keeps the font
    spill.putFormula(2, 2, "=SUM(B1:B1)", 7);
    spill.putBlank(2, 2);
    spill.putFont(3, 16384, 0, 2);
    spill.putNumber(3, 1, CellKind::Boolean, 1);
    spill.putText(3, 2, "");
    EXPECT_TRUE(spill.inRowOrder());
    // Cell 1,3 keeps font 2 after the Date replaced its text, and cell 2,2's formula is replaced
    // by the blank. An empty text stays Text, and a cell with only a font has kind None. Column
    // 16384 sorts after columns 1 and 2 even though it was written first, and font -1 means no
    // font was set.
    const std::vector<ReadCell> expected = {
        { 1, 1, CellKind::Number, 4.5, "", -1 },
        { 1, 3, CellKind::Date, 45000.25, "", 2 },
        { 2, 2, CellKind::Blank, 0, "", -1 },
        { 3, 1, CellKind::Boolean, 1, "", -1 },
        { 3, 2, CellKind::Text, 0, "", -1 },
        { 3, 16384, CellKind::None, 0, "", 0 },
    };
    EXPECT_EQ(readAll(spill), expected);
}

// Many rows with texts of many lengths, so that reading refills its buffer often and
// records straddle its end.
std::vector<ReadCell> manyCells()
{
    std::vector<ReadCell> cells;
    // 20000 rows. Text lengths of row % 300 run from 0 to 299, and every seventh row adds a
    // formula in column 5.
    for (int32_t row = 1; row <= 20000; ++row) {
        cells.push_back({ row, 1, CellKind::Number, row * 0.5, "", -1 });
        cells.push_back({ row, 2, CellKind::Text, 0, std::string(static_cast<size_t>(row % 300), 'a' + row % 26), -1 });
        if (row % 7 == 0)
            cells.push_back({ row, 5, CellKind::Formula, row * 1.0, "=A" + std::to_string(row) + "*2", -1 });
    }
    return cells;
}

void put(CellSpill& spill, const ReadCell& cell)
{
    // Only the three kinds manyCells makes are handled: Number, Formula and Text.
    if (cell.kind == CellKind::Number)
        spill.putNumber(cell.row, cell.column, cell.kind, cell.number);
    else if (cell.kind == CellKind::Formula)
        spill.putFormula(cell.row, cell.column, cell.text, cell.number);
    else
        spill.putText(cell.row, cell.column, cell.text);
}

TEST(CellSpillTest, ReadsBackRowByRowWhenWrittenInOrder)
{
    const auto cells = manyCells();
    CellSpill spill;
    for (const auto& cell : cells)
        put(spill, cell);
    EXPECT_TRUE(spill.inRowOrder());
    EXPECT_EQ(readAll(spill), cells);
}

TEST(CellSpillTest, SortsRowsWrittenOutOfOrder)
{
    const auto cells = manyCells();
    auto shuffled = cells;
    // A fixed seed keeps the shuffled order the same on every run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    CellSpill spill;
    for (const auto& cell : shuffled)
        put(spill, cell);
    EXPECT_FALSE(spill.inRowOrder());
    // After sorting, the shuffled records must read back exactly as the ordered list.
    EXPECT_EQ(readAll(spill), cells);
}

TEST(CellSpillTest, CanBeReadAgainAfterMoreRecords)
{
    CellSpill spill;
    spill.putNumber(1, 1, CellKind::Number, 1);
    EXPECT_EQ(readAll(spill).size(), 1U);
    spill.putNumber(2, 1, CellKind::Number, 2);
    // Rewriting 1,1 after the first read replaces its number, and row 2, written before it, still
    // reads second.
    spill.putNumber(1, 1, CellKind::Number, 3);
    const std::vector<ReadCell> expected
        = { { 1, 1, CellKind::Number, 3, "", -1 }, { 2, 1, CellKind::Number, 2, "", -1 } };
    EXPECT_EQ(readAll(spill), expected);
}

}  // namespace
}  // namespace vm::platform::sheet
