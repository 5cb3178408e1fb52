#include "viewer/PageModel.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "automation/AutomationError.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "richtext/Rtf.h"

namespace vm::viewer {

namespace {

constexpr char formFeed = '\f';
// Form feeds are looked for in steps read from the file, which costs what reading it
// does; touching every page of the mapping would cost three times as much.
constexpr size_t ReadingStep = size_t { 1 } << 20;

}  // namespace

PageModel::PageModel()
    : PageModel(platform::fs::MappedFile::hold({}))
{ }

PageModel::PageModel(std::shared_ptr<const platform::fs::MappedFile> file, std::u16string text)
    : m_file(std::move(file))
    , m_text(std::move(text))
{
    const size_t size = m_file->bytes().size();
    size_t start = 0;
    std::string buffer;
    for (size_t offset = 0; offset < size; offset += ReadingStep) {
        const std::string_view chunk = m_file->read(offset, ReadingStep, buffer);
        for (size_t from = 0; const void* found = std::memchr(chunk.data() + from, formFeed, chunk.size() - from);) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(found) - chunk.data());
            m_pages.push_back({ start, offset + at - start });
            start = offset + at + 1;
            from = at + 1;
        }
    }
    m_pages.push_back({ start, size - start });
    // Without a form feed the text is followed by an empty element, as T + FF split gives.
    if (m_pages.size() == 1)
        m_pages.push_back({ size, 0 });
    if (m_pages.size() - 1 > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        automation::raise(7);
}

PageModel PageModel::fromBytes(std::string bytes)
{
    return PageModel(platform::fs::MappedFile::hold(std::move(bytes)));
}

PageModel PageModel::load(const std::filesystem::path& path)
{
    auto file = platform::fs::MappedFile::open(path);
    if (file->bytes().starts_with("{\\rtf"))
        return fromText(richtext::readRtf(file->bytes(), richtext::CharFormat {}).text);
    return PageModel(std::move(file));
}

PageModel PageModel::fromText(std::u16string_view text)
{
    return PageModel(platform::fs::MappedFile::hold(platform::fs::systemCodePage().encode(text)), std::u16string(text));
}

std::string_view PageModel::pageBytes(int32_t index) const
{
    const Slice& s = slice(index);
    return m_file->bytes().substr(s.offset, s.length);
}

std::u16string PageModel::pageText(int32_t index) const
{
    const Slice& s = slice(index);
    if (!m_text.empty())
        return m_text.substr(s.offset, s.length);
    return platform::fs::systemCodePage().decode(m_file->bytes().substr(s.offset, s.length));
}

std::u16string PageModel::shownPageText(int32_t index) const
{
    std::u16string text = pageText(index);
    text.push_back(u'\f');
    return text;
}

std::u16string PageModel::wholeText() const
{
    if (!m_text.empty())
        return m_text;
    return platform::fs::systemCodePage().decode(m_file->bytes());
}

int32_t PageModel::pageOfOffset(size_t offset) const
{
    // The first page whose end (its form feed) lies at or after the offset.
    const auto after = std::partition_point(
        m_pages.begin(), m_pages.end() - 1, [&](const Slice& page) { return page.offset + page.length < offset; });
    return static_cast<int32_t>(after - m_pages.begin());
}

const PageModel::Slice& PageModel::slice(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size())
        automation::raise(automation::err::SubscriptOutOfRange);
    return m_pages[static_cast<size_t>(index)];
}

}  // namespace vm::viewer
