#include "viewer/ReportSearch.h"

#include <algorithm>

namespace vm::viewer {

namespace {

// Bytes read and searched at a time: enough to make each read cheap, little to hold.
constexpr size_t ReadingStep = size_t { 1 } << 20;

}  // namespace

ReportSearch::ReportSearch(const PageModel& pages, std::u16string_view what, bool matchCase)
    : m_pages(pages)
    , m_pattern(BytePattern::of(what, matchCase))
    , m_perPage(static_cast<size_t>(pages.pageCount()), 0)
{
    m_end = m_pattern ? pages.pageOffset(pages.pageCount()) : 0;
}

bool ReportSearch::countSome(size_t bytes)
{
    const size_t budgetEnd = std::min(m_end, m_countedTo + bytes);
    while (!counted() && m_countedTo < budgetEnd)
        countStep(std::min(budgetEnd, m_countedTo + ReadingStep));
    if (!counted())
        return false;
    if (!m_before.empty())
        return true;
    m_before.assign(m_perPage.size(), 0);
    int64_t sum = 0;
    for (size_t i = 0; i < m_perPage.size(); ++i) {
        m_before[i] = sum;
        sum += m_perPage[i];
    }
    return true;
}

void ReportSearch::countStep(size_t stop)
{
    // A match that starts before `stop` may reach past it: its last bytes are read too.
    const size_t from = m_countedTo;
    const std::string_view window
        = m_pages.file().read(from, std::min(m_end, stop + m_pattern->size() - 1) - from, m_buffer);
    for (size_t at = m_pattern->find(window, 0); at != std::string_view::npos && from + at < stop;
         at = m_pattern->find(window, at + 1)) {
        const size_t offset = from + at;
        while (m_pages.pageOffset(m_countingPage + 1) <= offset)
            ++m_countingPage;
        // A match across a form feed is on no page.
        const size_t pageEnd = m_pages.pageOffset(m_countingPage) + m_pages.pageBytes(m_countingPage).size();
        if (offset + m_pattern->size() > pageEnd)
            continue;
        ++m_perPage[static_cast<size_t>(m_countingPage)];
        ++m_total;
    }
    m_countedTo = stop;
}

double ReportSearch::progress() const
{
    return m_end == 0 ? 1.0 : static_cast<double>(m_countedTo) / static_cast<double>(m_end);
}

void ReportSearch::countAll()
{
    while (!countSome(m_end))
        ;
}

std::vector<int32_t> ReportSearch::matchesOn(int32_t page) const
{
    std::vector<int32_t> positions;
    const std::string_view text = m_pages.pageBytes(page);
    for (size_t at = m_pattern->find(text, 0); at != std::string_view::npos; at = m_pattern->find(text, at + 1))
        positions.push_back(static_cast<int32_t>(at));
    return positions;
}

ReportSearch::Match ReportSearch::matchAt(int32_t page, int32_t position, size_t index) const
{
    return { page, position, m_before[static_cast<size_t>(page)] + static_cast<int64_t>(index) + 1 };
}

std::optional<ReportSearch::Match> ReportSearch::next(int32_t page, int32_t position)
{
    countAll();
    if (m_total == 0)
        return std::nullopt;
    if (page >= 0 && page < shownPages()) {
        const auto here = matchesOn(page);
        const auto after = std::upper_bound(here.begin(), here.end(), position);
        if (after != here.end())
            return matchAt(page, *after, static_cast<size_t>(after - here.begin()));
    }
    for (int32_t step = 1; step <= shownPages(); ++step) {
        const int32_t candidate = ((page < 0 ? -1 : page) + step) % shownPages();
        if (m_perPage[static_cast<size_t>(candidate)] > 0)
            return matchAt(candidate, matchesOn(candidate).front(), 0);
    }
    return std::nullopt;
}

std::optional<ReportSearch::Match> ReportSearch::previous(int32_t page, int32_t position)
{
    countAll();
    if (m_total == 0)
        return std::nullopt;
    if (page >= 0 && page < shownPages()) {
        const auto here = matchesOn(page);
        const auto before = std::lower_bound(here.begin(), here.end(), position);
        if (before != here.begin())
            return matchAt(page, *(before - 1), static_cast<size_t>(before - here.begin()) - 1);
    }
    const int32_t from = page < 0 || page >= shownPages() ? shownPages() : page;
    for (int32_t step = 1; step <= shownPages(); ++step) {
        const int32_t candidate = ((from - step) % shownPages() + shownPages()) % shownPages();
        if (m_perPage[static_cast<size_t>(candidate)] > 0) {
            const auto there = matchesOn(candidate);
            return matchAt(candidate, there.back(), there.size() - 1);
        }
    }
    return std::nullopt;
}

}  // namespace vm::viewer
