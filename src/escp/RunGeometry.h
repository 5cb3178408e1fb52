#pragma once

#include <vector>

#include "escp/PageDescription.h"

namespace vm::escp {

/// How a run of text lands on paper, the same for the screen, the PDF and the printer:
/// the size of its characters (the height of an em), where their baseline is, how far the
/// second strike of double-strike is moved, and the lines under, through and over it.
struct RunGeometry {
    double size = 0;
    double baseline = 0;
    double strikeOffset = 0;
    std::vector<Bar> lines;
};

RunGeometry runGeometry(const TextRun& run);

}  // namespace vm::escp
