#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/RichText.h"
#include "settings/Edition.h"
#include "util/ControlCodes.h"
#include "viewer/PageModel.h"

// Rendering of the printer control codes: each on/off pair of a known kind is hidden and
// the text between is styled. The sequences stay in the text.
namespace vm::viewer {

/// The stored viewer colours (red + 256 × green + 65536 × blue) read at rendering time.
struct RenderColors {
    int32_t bold = 128;
    int32_t condensed = 8388736;
    int32_t doubleWidth = 8388608;
};

struct RenderOptions {
    bool visual = true;  // Check1 "Vsual": false leaves every view untouched
    bool zoomOn = false;
    settings::Edition edition = settings::Edition::Current;
    RenderColors colors;
};

/// What a hidden sequence looks like: 1 point, white.
inline constexpr double hiddenSize = 1;
inline constexpr int32_t hiddenColor = 16777215;

/// Styles every On … Off pair of one kind in `view`. Both sequences are hidden and the
/// text between gets the style of `word`: "cond" (condensed colour, 7 points or 9.25
/// zoomed), "uline" (underline), "bold" (bold colour, bold), "bbld" — "bbold" in the
/// first edition — (double colour, 20 points or 29 zoomed, bold); "HB" gives the bold
/// colour in the first edition only; any other word only hides. Sequences compare
/// exactly. Each search for On restarts at the Off just used, so an On repeated before
/// its Off is styled with the text. An On with no Off after it (or an Off overlapping
/// it) is hidden and ends the pass unstyled. Afterwards the first character is selected.
/// Does nothing when options.visual is false; an empty On finds nothing. Never raises.
void ReportSetting(richtext::RichText& view, std::u16string_view On, std::u16string_view Off, std::u16string_view word,
    const RenderOptions& options);

/// Renders a page in the view: the passes "cond", "uline", "bold", double, "c96", "HB" in
/// this order, with the view invisible meanwhile.
void RenderPage(richtext::RichText& view, const util::DOSEFONTcHR& codes, const RenderOptions& options);

/// Renders a page range for export or Windows printing: "cond", "uline", then "bold" and
/// double width in the order that colours double-width text as the screen does (double
/// first in the first edition); without the 12-cpi and double-strike passes, so those
/// sequences outside double width stay visible.
void renderRange(richtext::RichText& box, const util::DOSEFONTcHR& codes, const RenderOptions& options);

/// Pages first .. last, each followed by one form feed (empty when first > last).
/// Indices as in PageModel: outside 0 .. pageCount() raises 9. 64-bit, so an index
/// typed near the limits of a Long is refused rather than wrapped.
std::u16string pageRangeText(const PageModel& pages, int64_t first, int64_t last);

/// The whole page number a range box reads: the leading number of `text`, rounded half
/// to even, kept within +-2^53 so arithmetic on it never overflows.
int64_t typedPageNumber(std::u16string_view text);

}  // namespace vm::viewer
