#pragma once

#include <string_view>

#include "platform/spool/Backend.h"
#include "platform/spool/SpoolStatus.h"

namespace vm::platform::spool {

/// Sends a finished PDF document as one job to a driver target: a CUPS queue gets it as
/// application/pdf (CUPS and the printer's driver do the rest); a spool-directory printer
/// gets it as job-NNNN.pdf. `copies` and `twoSided` go with the job (the CUPS options
/// "copies" and "sides").
SpoolStatus submitPdf(const DriverTarget& target, std::u16string_view documentName, std::string_view pdf,
    int copies = 1, bool twoSided = false);

}  // namespace vm::platform::spool
