/*
 * Tests GetExcelCol. Columns 1 to 260 give letters, with each block of 26 after Z starting a new
 * first letter, and 261 or more gives an empty text. At 0 and below it keeps counting down from
 * 'A', to "@" at 0.
 */
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "reports/GetExcelCol.h"

using namespace vm;

TEST(GetExcelCol, LettersOfEveryBlock)
{
    struct Case {
        int32_t col;
        const char16_t* letters;
    };
    // 256 gives IV, yet letters continue to IZ at 260 before the empty text begins at 261.
    const Case cases[] = {
        { 1, u"A" },
        { 26, u"Z" },
        { 27, u"AA" },
        { 52, u"AZ" },
        { 53, u"BA" },
        { 78, u"BZ" },
        { 79, u"CA" },
        { 104, u"CZ" },
        { 105, u"DA" },
        { 130, u"DZ" },
        { 131, u"EA" },
        { 157, u"FA" },
        { 183, u"GA" },
        { 209, u"HA" },
        { 235, u"IA" },
        { 256, u"IV" },
        { 260, u"IZ" },
        { 261, u"" },
        { 100000, u"" },
        { 0, u"@" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(reports::GetExcelCol(c.col), c.letters) << c.col;
}

TEST(GetExcelCol, NoCharacterBelowCodeZero)
{
    // Column -64 maps to code 0, the lowest character; -65 would need a code below zero and raises
    // InvalidProcedureCall.
    EXPECT_EQ(reports::GetExcelCol(-64), std::u16string(1, u'\0'));
    try {
        reports::GetExcelCol(-65);
        FAIL() << "no error";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), automation::err::InvalidProcedureCall);
    }
}
