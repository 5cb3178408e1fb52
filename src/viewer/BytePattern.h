#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vm::viewer {

/// A search text as bytes of the system code page, found in bytes of a print file, so
/// that a whole report is searched without being converted to text. Ignoring letter
/// case, two bytes match when their characters lower-case alike (as the view's Find
/// compares them).
class BytePattern {
public:
    /// None for an empty text or one with a character the code page lacks: it can
    /// occur nowhere in a file of that code page.
    static std::optional<BytePattern> of(std::u16string_view text, bool matchCase);

    size_t size() const { return m_bytes.size(); }
    /// Where the first match starting at or after `from` begins; npos for none.
    size_t find(std::string_view haystack, size_t from) const;

private:
    BytePattern(std::string bytes, bool matchCase);

    bool matchesAt(const unsigned char* text) const;

    std::string m_bytes;  // folded when letter case is ignored
    bool m_matchCase;
    std::array<unsigned char, 256> m_fold {};  // each byte to the byte of its lower case
    // Ignoring case, matches are looked for where the pattern's rarest byte could be: its
    // place in the pattern and the bytes (both cases) that stand for it there.
    size_t m_anchor = 0;
    unsigned char m_anchorBytes[2] {};
};

}  // namespace vm::viewer
