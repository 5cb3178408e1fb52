#include "escp/RunGeometry.h"

namespace vm::escp {

namespace {

// From the top of the cell: below the font's ascent (0.833 of an em in Liberation Mono),
// so that a line at the top of the form never starts above the sheet.
constexpr double BaselinePerSize = 0.84;
constexpr double ScriptSize = 2.0 / 3.0;  // super- and subscript, of the cell's height

}  // namespace

RunGeometry runGeometry(const TextRun& run)
{
    const TextStyle& style = run.style;
    RunGeometry geometry;
    const bool shifted = style.superscript || style.subscript;
    geometry.size = shifted ? run.height * ScriptSize : run.height;
    geometry.baseline = run.y + (style.superscript ? geometry.size : run.height) * BaselinePerSize;
    geometry.strikeOffset = 0.8;  // double strike: struck twice, a little apart
    const double width = static_cast<double>(run.advance) * static_cast<double>(run.text.size());
    const double thickness = run.height / 30.0;
    if (style.underline)
        geometry.lines.push_back({ double(run.x), geometry.baseline + thickness, width, thickness });
    if (style.strikeThrough)
        geometry.lines.push_back({ double(run.x), geometry.baseline - geometry.size * 0.3, width, thickness });
    if (style.overscore)
        geometry.lines.push_back({ double(run.x), run.y + thickness, width, thickness });
    return geometry;
}

}  // namespace vm::escp
