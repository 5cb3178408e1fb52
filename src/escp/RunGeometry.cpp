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
    // A second line goes below the first (above it for an overscore, away from the text);
    // a broken line leaves the last third of each character's cell open.
    const auto score = [&](ScoreLine line, double y, double away) {
        if (line == ScoreLine::None)
            return;
        const bool twice = line == ScoreLine::Double || line == ScoreLine::DoubleBroken;
        const bool broken = line == ScoreLine::SingleBroken || line == ScoreLine::DoubleBroken;
        for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
            const double top = y + copy * away * thickness * 2.5;
            if (!broken) {
                geometry.lines.push_back({ double(run.x), top, width, thickness });
                continue;
            }
            for (size_t i = 0; i < run.text.size(); ++i)
                geometry.lines.push_back(
                    { run.x + static_cast<double>(i) * run.advance, top, run.advance * 2.0 / 3, thickness });
        }
    };
    score(style.underline, geometry.baseline + thickness, 1);
    score(style.strikeThrough, geometry.baseline - geometry.size * 0.3, 1);
    score(style.overscore, run.y + thickness * 3.5, -1);
    return geometry;
}

}  // namespace vm::escp
