#pragma once

#include <cups/cups.h>

#include "platform/spool/SpoolStatus.h"

namespace vm::platform::spool {

/// A connection to the scheduler for one job (blocking, 30 s to connect); null when it
/// cannot be made (cupsError says why). The caller closes it with httpClose.
http_t* connectToScheduler();

/// The failed step `call` with the scheduler's last error text.
SpoolStatus cupsError(const char* call);

}  // namespace vm::platform::spool
