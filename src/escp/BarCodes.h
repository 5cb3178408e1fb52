#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "escp/PageDescription.h"

namespace vm::escp {

/// The parameters of ESC ( B nL nH k m s v1 v2 c data, as the command gives them.
struct BarCodeCommand {
    int symbology = 0;  // k
    int moduleDots = 2;  // m, 2 to 5
    int spaceAdjustment = 0;  // s, -3 to 3
    int barLength = 0;  // v1 + 256 v2
    uint8_t flags = 0;  // c: bit 0 the printer adds the check digit, bit 1 no human-readable characters
    std::string_view data;
};

/// The printer's units of the command's numbers, in 1/360 inch: 24-pin printers count the
/// module in 1/180 inch, the space adjustment in 1/360 and the bar length in 1/180; 9-pin
/// ones in 1/120, 1/240 and 1/72.
struct BarCodeUnits {
    double moduleDot = 2;
    double spaceStep = 1;
    double lengthStep = 2;
};

/// A bar code as the printer prints it and the text under it.
struct PrintedBarCode {
    BarCode code;
    std::vector<TextRun> text;  // the human-readable characters; empty when the flags say so
    double right = 0;  // the right end of all it prints, where the print position goes
};

/// The bar code the command prints with its top left corner at (x, y), drawn by libzint:
/// bars m dots wide per module, the normal bars the bar length long (at least 45/180 inch;
/// POSTNET's 0.125 and 0.050 inch whatever it says), each space widened by s; check digits
/// added when bit 0 of c asks (EAN, UPC and Code 128 have theirs always), the characters
/// under the bars unless bit 1 says not. Code 128 data starts with the code set, "A", "B"
/// or "C", and changes sets with the printer's codes. Nothing when the printer would print
/// nothing: an unknown symbology or module width, or data not of the symbology's length
/// and characters.
std::optional<PrintedBarCode> printBarCode(
    const BarCodeCommand& command, const BarCodeUnits& units, double x, double y);

}  // namespace vm::escp
