/*
 * Converts the printable margins that the spool backend reports for a printer from millimetres to
 * escp units, or gives default Margins when the backend reports none or any edge is outside 0 to
 * 50 mm.
 */
#include "print/PrinterMargins.h"

#include "platform/spool/Backend.h"

namespace vm::print {

namespace {

// There are 25.4 mm to the inch, so a 5 mm margin becomes 5 × UnitsPerInch / 25.4 units.
constexpr double UnitsPerMillimetre = escp::UnitsPerInch / 25.4;
constexpr double WidestMargin = 50;  // millimetres

bool plausible(double margin)
{
    return margin >= 0 && margin <= WidestMargin;
}

}  // namespace

escp::Margins printerMargins(const platform::spool::PrinterInfo& printer)
{
    const auto given = platform::spool::backend().printableMargins(printer);
    if (!given || !plausible(given->left) || !plausible(given->top) || !plausible(given->right)
        || !plausible(given->bottom))
        return {};
    return { given->left * UnitsPerMillimetre, given->top * UnitsPerMillimetre, given->right * UnitsPerMillimetre,
        given->bottom * UnitsPerMillimetre };
}

}  // namespace vm::print
