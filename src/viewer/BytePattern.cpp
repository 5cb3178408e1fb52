#include "viewer/BytePattern.h"

#include <cstdint>
#include <cstring>

#include "automation/Text.h"
#include "platform/fs/ByteScan.h"
#include "platform/fs/CodePage.h"

namespace vm::viewer {

namespace {

// How often a byte comes in print files, roughly (spaces, lower-case letters and digits
// most): the rarest byte of a search text is the one looked for first.
int commonnessOf(unsigned char byte)
{
    if (byte == ' ')
        return 100;
    if (std::strchr("etaoinsrhld", byte) && byte != 0)
        return 80;
    if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return 60;
    if (byte == '\r' || byte == '\n' || byte == '.' || byte == ',' || byte == '-')
        return 50;
    if (byte >= 'A' && byte <= 'Z')
        return 30;
    return 10;
}

}  // namespace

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
    if (m_matchCase)
        return;
    for (char& byte : m_bytes)
        byte = static_cast<char>(m_fold[static_cast<unsigned char>(byte)]);
    int rarest = 1 << 30;
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        const auto folded = static_cast<unsigned char>(m_bytes[i]);
        unsigned char bytes[2] = { folded, folded };
        for (size_t other = 0; other < 256; ++other)
            if (m_fold[other] == folded && other != folded)
                bytes[1] = static_cast<unsigned char>(other);
        const int commonness = commonnessOf(bytes[0]) + (bytes[1] != bytes[0] ? commonnessOf(bytes[1]) : 0);
        if (commonness < rarest) {
            rarest = commonness;
            m_anchor = i;
            m_anchorBytes[0] = bytes[0];
            m_anchorBytes[1] = bytes[1];
        }
    }
}

bool BytePattern::matchesAt(const unsigned char* text) const
{
    const auto* wanted = reinterpret_cast<const unsigned char*>(m_bytes.data());
    for (size_t k = 0; k < m_bytes.size(); ++k)
        if (m_fold[text[k]] != wanted[k])
            return false;
    return true;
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
    const size_t last = haystack.size() - size;  // the last place a match can start
    for (size_t at = from; at <= last;) {
        const size_t anchor
            = platform::fs::nextOfEither(text, at + m_anchor, last + m_anchor + 1, m_anchorBytes[0], m_anchorBytes[1]);
        if (anchor > last + m_anchor)
            return std::string_view::npos;
        at = anchor - m_anchor;
        if (matchesAt(text + at))
            return at;
        ++at;
    }
    return std::string_view::npos;
}

}  // namespace vm::viewer
