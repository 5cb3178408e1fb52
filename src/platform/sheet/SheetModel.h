#pragma once

#include <cstdint>
#include <map>

#include "platform/sheet/CellSpill.h"
#include "platform/sheet/CellStyle.h"
#include "platform/sheet/NameTable.h"
#include "platform/sheet/Workbook.h"

namespace vm::platform::sheet {

/// Everything a sheet keeps until it is saved.
struct SheetModel {
    SheetModel()
        : dateFormat(numberFormats.intern("dd-mmm-yyyy"))
        , dateTimeFormat(numberFormats.intern("dd-mmm-yyyy hh:mm:ss"))
        , timeFormat(numberFormats.intern("hh:mm:ss"))
    { }

    CellSpill cells;
    RangeFormats ranges;
    NameTable fonts;
    NameTable numberFormats;
    // The number formats a date value gets when no range gives it one.
    int32_t dateFormat;
    int32_t dateTimeFormat;
    int32_t timeFormat;
    std::map<int32_t, double> columnWidths;  // column -> characters
    PageSetup pageSetup;
    // Counts font and format changes, so that of a cell's font and a range's font the
    // one set last wins.
    uint64_t changes = 0;

    uint64_t nextChange() { return ++changes; }
};

}  // namespace vm::platform::sheet
