#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "richtext/CharFormat.h"

// The small part of RTF the viewer reads and writes: text with colour, bold, underline
// and size. Bytes map to units through the system code page.
namespace vm::richtext {

/// Text with runs that cover it in order (positions 0-based, UTF-16 units).
struct StyledText {
    std::u16string text;
    std::vector<Run> runs;
};

/// Reads RTF. Never fails; malformed input gives what could be read:
/// - groups nest formats; an unmatched "}" is ignored, groups left open at the end and
///   text after the outermost group are read as if closed and inside;
/// - \fonttbl, \stylesheet, \info, \pict, \object, headers, footers, other table and
///   document-data destinations and every \* group are skipped; \colortbl is read;
/// - \cfN takes colour N of the table (0, a missing entry or an "auto" entry give the
///   colour of `plain`); \b, \b0, \ul, \ul0, \ulnone; \fsN in half points, N ≤ 0 gives
///   the size of `plain` and N is capped at 3276 (1638 points); \plain resets to `plain`;
/// - \par and \line give CR LF, \page a form feed, \tab TAB, \~ a no-break space, \_ "-"; \- is dropped;
/// - \'hh is the byte hh through the code page; an escape with a bad hex digit gives
///   nothing and the characters after it are read as text; \uN gives unit N (negative N
///   counts from 65536) and drops the next \ucN (default 1) fallback characters;
///   \binN skips N bytes;
/// - raw CR and LF are ignored; every other byte outside a control is one character
///   through the code page; unknown control words are ignored.
StyledText readRtf(std::string_view rtf, const CharFormat& plain);

/// Writes RTF that readRtf reads back to the same text and runs, except that sizes are
/// written in whole half points rounded half up (11.25 → \fs23, read back as 11.5) and
/// colours keep their low 24 bits. CR LF is written as \par; lone CR and LF, other
/// control characters and units beyond ASCII as \'hh through the code page, or as
/// \uN? when the code page has no byte for them.
std::string writeRtf(std::u16string_view text, const std::vector<Run>& runs);

}  // namespace vm::richtext
