#include "reports/GetExcelCol.h"

#include "automation/AutomationError.h"

namespace vm::reports {

std::u16string GetExcelCol(int32_t col)
{
    if (col <= 26) {
        if (col + 64 < 0)
            automation::raise(automation::err::InvalidProcedureCall);
        return std::u16string(1, static_cast<char16_t>(col + 64));
    }
    if (col >= 261)
        return {};
    // Columns 27 to 260: a first letter "A" to "I" for each block of 26.
    const int32_t block = (col - 1) / 26;
    const int32_t inBlock = (col - 1) % 26;
    return { static_cast<char16_t>(u'A' + block - 1), static_cast<char16_t>(u'A' + inBlock) };
}

}  // namespace vm::reports
