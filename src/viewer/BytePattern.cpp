#include "viewer/BytePattern.h"

#include <cstring>

#include "automation/Text.h"
#include "platform/fs/CodePage.h"

namespace vm::viewer {

std::optional<BytePattern> BytePattern::of(std::u16string_view text, bool matchCase)
{
    const auto& codePage = platform::fs::systemCodePage();
    std::string bytes;
    for (char16_t unit : text) {
        const char byte = codePage.toByte(unit);
        if (byte == '?' && unit != u'?')
            return std::nullopt;
        bytes.push_back(byte);
    }
    if (bytes.empty())
        return std::nullopt;
    return BytePattern(std::move(bytes), matchCase);
}

BytePattern::BytePattern(std::string bytes, bool matchCase)
    : m_bytes(std::move(bytes))
    , m_matchCase(matchCase)
{
    const auto& codePage = platform::fs::systemCodePage();
    for (size_t byte = 0; byte < 256; ++byte) {
        const char16_t lower = automation::toLower(codePage.toUnit(static_cast<unsigned char>(byte)));
        const char folded = codePage.toByte(lower);
        // A lower case the code page lacks leaves the byte as it is.
        m_fold[byte]
            = (folded == '?' && lower != u'?') ? static_cast<unsigned char>(byte) : static_cast<unsigned char>(folded);
    }
    if (!m_matchCase)
        for (char& byte : m_bytes)
            byte = static_cast<char>(m_fold[static_cast<unsigned char>(byte)]);
    // Horspool's table over folded bytes: a window whose last byte is b moves on by the
    // distance from b's last place in the pattern (before its end) to the end.
    const size_t size = m_bytes.size();
    m_shift.fill(size);
    for (size_t i = 0; i + 1 < size; ++i)
        m_shift[static_cast<unsigned char>(m_bytes[i])] = size - 1 - i;
}

size_t BytePattern::find(std::string_view haystack, size_t from) const
{
    const size_t size = m_bytes.size();
    if (from > haystack.size() || haystack.size() - from < size)
        return std::string_view::npos;
    if (m_matchCase) {
        const void* found = ::memmem(haystack.data() + from, haystack.size() - from, m_bytes.data(), size);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - haystack.data()) : std::string_view::npos;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(haystack.data());
    const auto* wanted = reinterpret_cast<const unsigned char*>(m_bytes.data());
    const unsigned char last = wanted[size - 1];
    for (size_t at = from; at + size <= haystack.size();) {
        const unsigned char end = m_fold[text[at + size - 1]];
        if (end == last) {
            size_t k = 0;
            while (k + 1 < size && m_fold[text[at + k]] == wanted[k])
                ++k;
            if (k + 1 == size)
                return at;
        }
        at += m_shift[end];
    }
    return std::string_view::npos;
}

}  // namespace vm::viewer
