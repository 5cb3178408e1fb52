#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/Variant.h"
#include "reports/Recordset.h"

namespace vm::reports {

/// A recordset over a table held in memory (what a host hands in inline): `fields` are
/// the column names, each row holds one value per field, in field order. A row of
/// another length raises 5.
std::shared_ptr<Recordset> makeMemoryRecordset(
    std::vector<std::u16string> fields, std::vector<std::vector<automation::Variant>> rows);

}  // namespace vm::reports
