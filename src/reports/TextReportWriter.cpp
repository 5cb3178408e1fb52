#include "reports/TextReportWriter.h"

#include "platform/fs/CodePage.h"
#include "util/HtmlText.h"

namespace vm::reports {

namespace {

constexpr size_t BufferBytes = size_t { 1 } << 16;

}  // namespace

TextReportWriter::TextReportWriter(const std::filesystem::path& target, LineEncoding encoding)
    : m_file(target)
    , m_encoding(encoding)
{
    m_buffer.reserve(BufferBytes + 512);
    if (m_encoding == LineEncoding::HtmlPage)
        m_buffer.append(util::HtmlCharsetLine).append("\r\n");
}

void TextReportWriter::writeLine(std::u16string_view text)
{
    if (m_encoding == LineEncoding::HtmlPage) {
        m_buffer += util::htmlUtf8(text);
    } else {
        const auto& codePage = platform::fs::systemCodePage();
        for (const char16_t unit : text)
            m_buffer.push_back(codePage.toByte(unit));
    }
    m_buffer += "\r\n";
    if (m_buffer.size() >= BufferBytes)
        flush();
}

void TextReportWriter::flush()
{
    m_file.write(m_buffer);
    m_buffer.clear();
}

void TextReportWriter::commit()
{
    flush();
    m_file.commit();
}

}  // namespace vm::reports
