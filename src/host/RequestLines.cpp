#include "host/RequestLines.h"

namespace vm::host {

void RequestLines::add(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        if (!m_tooLong && m_line.size() + part.size() <= MaxRequestBytes)
            m_line.append(part);
        else
            m_tooLong = true;
        if (end == std::string_view::npos)
            return;
        finishLine();
        bytes.remove_prefix(end + 1);
    }
}

void RequestLines::end()
{
    if (!m_line.empty() || m_tooLong)
        finishLine();
}

std::optional<RequestLines::Line> RequestLines::next()
{
    if (m_complete.empty())
        return std::nullopt;
    Line line = std::move(m_complete.front());
    m_complete.pop_front();
    return line;
}

void RequestLines::finishLine()
{
    m_complete.push_back(Line { m_tooLong ? std::string() : std::move(m_line), m_tooLong });
    m_line.clear();
    m_tooLong = false;
}

}  // namespace vm::host
