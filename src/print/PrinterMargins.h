#pragma once

#include "escp/Paper.h"
#include "platform/spool/PrinterCatalogue.h"

namespace vm::print {

/// The edges of `printer`'s paper that it cannot print on, as the printer engine keeps
/// forms clear of them (escp::Fit::Printable); none when the printer does not say, or
/// names margins no paper has (negative, or over 50 mm).
escp::Margins printerMargins(const platform::spool::PrinterInfo& printer);

}  // namespace vm::print
