#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/HtmlColours.h"
#include "export/OutputBuffer.h"
#include "util/ControlCodes.h"

namespace vm::exporters {

/// The two ways a print file becomes HTML. The plain scheme serves the export to a
/// chosen file; the page scheme serves the HTML view, with a style block and slightly
/// different tags.
enum class HtmlScheme { Plain, Page };

/// What a form feed becomes: an empty paragraph after which a printed page ends, in the
/// property's current name and in its older one, which some browsers still want.
inline constexpr std::string_view PageBreak = "<p style='break-after:page;page-break-after:always'></p>";

/// Turns one line of a print file (bytes of the system code page, without its line
/// end) into HTML. The result is exactly what these replacements give, each applied to
/// every occurrence, left to right, in this order, on the previous step's result:
///
///   the file's "&", "<", ">" become "&amp;", "&lt;", "&gt;" (so the file's text can
///   neither break the page nor add markup); then a blank becomes "&nbsp;"; BBon an H2
///   tag in the double-width colour; BBoff "</H2>"; Bon a b tag in the bold colour; Boff
///   "</b>"; Con an h6 tag in the condensed colour; Coff "</h6>"; UnLOn and UnLoff
///   nothing; in the page scheme also C80 nothing; then a form feed PageBreak.
///
/// Other bytes, and codes no step names (C96 apart from its blank and its leading
/// Coff byte; C80 in the plain scheme), pass as their characters of
/// the system code page in UTF-8, except the control characters HTML does not allow
/// (ESC, SI, NUL ...), which are left out. One pass over the line gives that result for
/// the code set's fixed values.
class HtmlLineConverter {
public:
    /// Builds the tags once. A colour whose components do not fit a byte (a negative
    /// value, or bits above the low 24 set) raises 6.
    HtmlLineConverter(HtmlScheme scheme, const HtmlColours& colours, const util::DOSEFONTcHR& codes);

    /// Appends the converted `line` to `out`.
    void append(std::string_view line, OutputBuffer& out) const;
    /// The same for a single line kept in memory.
    void append(std::string_view line, std::string& out) const;

    /// The page's opening lines, up to the paragraph the lines go into; CR LF after each.
    /// The body keeps each line whole (no wrapping).
    const std::string& head() const { return m_head; }
    /// The three closing lines; CR LF after each.
    static std::string_view tail();

private:
    struct Step {
        std::string find;
        std::string replacement;  // empty: the code is removed
    };

    void addStep(std::u16string_view find, std::string replacement);
    // The replacing step whose code starts at `at`, or nullptr.
    const Step* replacingStepAt(std::string_view line, size_t at) const;
    // Each returns where the line goes on.
    size_t appendShortTexts(std::string_view line, size_t at, OutputBuffer& out) const;
    size_t appendCode(std::string_view line, size_t at, OutputBuffer& out) const;
    size_t appendRemovals(std::string_view line, size_t at, OutputBuffer& out) const;

    std::string m_head;
    std::vector<Step> m_steps;
    std::vector<size_t> m_removals;  // indexes into m_steps, in their order
    // Per first byte: the indexes of the steps that replace with text, in their order.
    std::array<std::vector<size_t>, 256> m_replacing;
    std::array<bool, 256> m_startsRemoval {};
    std::array<bool, 256> m_inRemoval {};
    // Per byte: its text when the byte alone decides it (an escaped character, or a
    // byte whose first step is that byte alone); empty otherwise.
    std::array<std::string, 256> m_direct;
    // Per byte: its character in UTF-8, empty for the control bytes HTML does not allow.
    std::array<std::string, 256> m_text;
    // Per byte: its text when the byte alone decides it and the text is short (the byte
    // itself when nothing concerns it), padded so that it is copied in one move; and the
    // text's size, 0 when the byte needs appendCode().
    std::array<std::array<char, 8>, 256> m_shortText {};
    std::array<uint8_t, 256> m_shortSize {};
};

}  // namespace vm::exporters
