/*
 * Tests r1c1ToA1, which rewrites each R1C1 reference in a formula as an A1 reference relative to a
 * given anchor cell and leaves every other character as written. Each test walks a table of
 * formula, anchor row and column, and expected text. Error cases run the call through raisedBy.
 * They check that a reference falling off the sheet raises ApplicationDefined and that the
 * description quotes the reference as it was written.
 */
#include <gtest/gtest.h>

#include "SheetTestSupport.h"
#include "platform/sheet/CellAddress.h"
#include "platform/sheet/R1C1Formula.h"
#include "platform/sheet/Workbook.h"

namespace vm::platform::sheet {
namespace {

// One conversion: the R1C1 formula, the anchor cell that relative offsets are counted from, and
// the A1 text expected back.
struct Case {
    const char16_t* formula;
    int32_t row, column;
    const char16_t* a1;
};

TEST(R1C1Formula, ConvertsReferencesRelativeToTheCell)
{
    // Bracketed offsets are added to the anchor. For example, R[-3]C at row 7, column 2 gives row
    // 4, column B, so B4. Plain numbers become absolute parts with a $, so R[-1]C2 at row 7 gives
    // $B6. The R[-0] case shows that a range is not reordered: B4:B3 is kept as written.
    const Case cases[] = {
        { u"=SUM(R[-3]C:R[-1]C)", 7, 2, u"=SUM(B4:B6)" },
        { u"=SUM(R[-0]C:R[-1]C)", 4, 2, u"=SUM(B4:B3)" },
        { u"=RC", 5, 3, u"=C5" },
        { u"=R[1]C[1]*R[+2]C[-1]", 1, 2, u"=C2*A3" },
        { u"=rc[-1]*2", 2, 2, u"=A2*2" },
        { u"=R1C1", 9, 9, u"=$A$1" },
        { u"=R[-1]C2", 7, 3, u"=$B6" },
        { u"=R2C[1]", 7, 3, u"=D$2" },
        { u"=R1048576C16384", 1, 1, u"=$XFD$1048576" },
        { u"=R[1048575]C[16383]", 1, 1, u"=XFD1048576" },
        { u"=SUM(R[-3]C:R[-1]C)/RC[-1]", 10, 4, u"=SUM(D7:D9)/C10" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(r1c1ToA1(c.formula, c.row, c.column), c.a1) << automation::toUtf8(c.formula);
}

// A lone R or C part is a whole row or whole column. So R[1] at row 7 becomes 8:8, and a bare C at
// column 3 becomes C:C rather than being read as a name.
TEST(R1C1Formula, ConvertsWholeRowsAndColumns)
{
    const Case cases[] = {
        { u"=SUM(R[1])", 7, 1, u"=SUM(8:8)" },
        { u"=SUM(R2:R4)", 1, 1, u"=SUM($2:$4)" },
        { u"=SUM(R[-2]:R)", 5, 1, u"=SUM(3:5)" },
        { u"=COUNT(C[-1])", 1, 2, u"=COUNT(A:A)" },
        { u"=SUM(C2:C[1])", 1, 1, u"=SUM($B:B)" },
        { u"=C", 1, 3, u"=C:C" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(r1c1ToA1(c.formula, c.row, c.column), c.a1) << automation::toUtf8(c.formula);
}

// Double-quoted text (with "" as an escaped quote), single-quoted sheet names (with '' as an
// escaped quote), function names, TRUE, and names that merely start with R or C all pass through
// unchanged. A string with no closing quote is also left as is.
TEST(R1C1Formula, LeavesLiteralsNamesAndFunctionsAlone)
{
    const Case cases[] = {
        { u"=\"R1C1 \"&RC[1]", 1, 1, u"=\"R1C1 \"&B1" },
        { u"=\"say \"\"RC\"\" \"&RC", 2, 2, u"=\"say \"\"RC\"\" \"&B2" },
        { u"='R1C1 data'!R1C1", 3, 3, u"='R1C1 data'!$A$1" },
        { u"='it''s RC'!RC", 3, 3, u"='it''s RC'!C3" },
        { u"=ROUND(R[-1]C,2)", 3, 1, u"=ROUND(A2,2)" },
        { u"=RAND()+ROW()+COLUMN()+CHAR(65)", 1, 1, u"=RAND()+ROW()+COLUMN()+CHAR(65)" },
        { u"=R[1]C[1]+TRUE", 1, 1, u"=B2+TRUE" },
        { u"=RC_total+Rate+RC1x", 2, 2, u"=RC_total+Rate+RC1x" },
        { u"=IF(R[-1]C>0,\"C\",\"R\")", 2, 1, u"=IF(A1>0,\"C\",\"R\")" },
        { u"=\"unclosed RC", 2, 1, u"=\"unclosed RC" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(r1c1ToA1(c.formula, c.row, c.column), c.a1) << automation::toUtf8(c.formula);
}

// Each reference here resolves outside rows 1 to MaxRows or columns 1 to 16384. For example, R[2]C
// anchored at MaxRows - 1 gives MaxRows + 1. Only that reference has to appear in the description,
// so in the SUM range it is R[2]C, not R[1]C.
TEST(R1C1Formula, ReferencesOutsideTheSheetRaise1004NamingThem)
{
    struct ErrorCase {
        const char16_t* formula;
        int32_t row, column;
        const char* reference;
    };
    const ErrorCase cases[] = {
        { u"=R[-1]C", 1, 1, "R[-1]C" },
        { u"=1+RC[-1]", 1, 1, "RC[-1]" },
        { u"=R0C1", 5, 5, "R0C1" },
        { u"=R1048577C1", 1, 1, "R1048577C1" },
        { u"=SUM(R[1]C:R[2]C)", MaxRows - 1, 1, "R[2]C" },
        { u"=C16385", 1, 1, "C16385" },
        { u"=R1C[16384]", 1, 1, "R1C[16384]" },
        { u"=SUM(R[-3]:R[-1])", 2, 1, "R[-3]" },
    };
    for (const auto& c : cases) {
        // raisedBy returns number 0 when nothing is thrown, so a call that wrongly succeeds fails
        // the expectation instead of escaping the test.
        const auto raised = raisedBy([&] { r1c1ToA1(c.formula, c.row, c.column); });
        EXPECT_EQ(raised.number, sheeterr::ApplicationDefined) << automation::toUtf8(c.formula);
        EXPECT_NE(raised.description.find(c.reference), std::string::npos) << raised.description;
    }
}

}  // namespace
}  // namespace vm::platform::sheet
