#include "richtext/TextUnits.h"

#include <algorithm>

#include "platform/fs/ByteScan.h"

namespace vm::richtext {

namespace {

// Bytes of a file read at a time while its lines are found.
constexpr size_t ReadingStep = size_t { 1 } << 20;

}  // namespace

TextUnits::TextUnits(std::shared_ptr<const platform::fs::MappedFile> file, const platform::fs::CodePage& codePage)
    : m_file(std::move(file))
    , m_codePage(&codePage)
{ }

std::u16string TextUnits::substr(size_t pos, size_t count) const
{
    if (!m_file)
        return m_text.substr(pos, count);
    return m_codePage->decode(m_file->bytes().substr(pos, count));
}

const std::u16string& TextUnits::str() const
{
    if (m_file) {
        m_text = m_codePage->decode(m_file->bytes());
        m_file.reset();
    }
    return m_text;
}

std::u16string& TextUnits::editable()
{
    str();
    return m_text;
}

std::vector<int32_t> TextUnits::lineStarts() const
{
    std::vector<int32_t> starts { 0 };
    // CR and LF are the same byte in every code page.
    if (!m_file) {
        for (size_t i = 0; i < m_text.size(); ++i) {
            const char16_t c = m_text[i];
            if (c == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n')
                continue;  // the LF after it ends the line
            if (c == u'\r' || c == u'\n')
                starts.push_back(static_cast<int32_t>(i + 1));
        }
        return starts;
    }
    // Read in steps of one byte more, so that a CR LF cut by a step's end is seen whole.
    const size_t total = m_file->bytes().size();
    std::string buffer;
    for (size_t offset = 0; offset < total; offset += ReadingStep) {
        const std::string_view chunk = m_file->read(offset, ReadingStep + 1, buffer);
        const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
        const size_t n = std::min(chunk.size(), ReadingStep);
        for (size_t i = platform::fs::nextOfEither(bytes, 0, n, '\r', '\n'); i < n;
             i = platform::fs::nextOfEither(bytes, i + 1, n, '\r', '\n')) {
            if (bytes[i] == '\r' && i + 1 < chunk.size() && bytes[i + 1] == '\n')
                continue;  // the LF after it ends the line
            starts.push_back(static_cast<int32_t>(offset + i + 1));
        }
    }
    return starts;
}

}  // namespace vm::richtext
