#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/BytePattern.h"
#include "viewer/PageModel.h"

namespace vm::viewer {

/// A search across every page of a report: the matches of a text in the loaded bytes,
/// counted page by page, so that a report of any length costs one count a page; the
/// matches of a page are found again when it is reached. Matches may overlap, as the
/// page search marks them (each search starts one character after the last match), and
/// lie on pages that can be shown (not after the last form feed).
///
/// Counting runs in steps, so that a window can show its progress and stay responsive;
/// next() and previous() count what is left first.
class ReportSearch {
public:
    /// A match: its page, its position in the page's text, and which it is (1 = first).
    struct Match {
        int32_t page = 0;
        int32_t position = 0;
        int64_t ordinal = 0;
        bool operator==(const Match&) const = default;
    };

    /// `pages` must outlive the search.
    ReportSearch(const PageModel& pages, std::u16string_view what, bool matchCase);

    /// Counts on through about `bytes` more bytes of the file; true when all are counted.
    bool countSome(size_t bytes);
    bool counted() const { return m_countedTo >= m_end; }
    /// How far counting has come, 0 to 1.
    double progress() const;
    /// The matches counted so far; all of them once counted().
    int64_t total() const { return m_total; }

    /// The first match after position `position` of page `page` (before the first page
    /// for page −1), going on from the first page after the last; none without matches.
    std::optional<Match> next(int32_t page, int32_t position);
    /// The last match before `position` of `page`, going on from the last page before
    /// the first; none without matches.
    std::optional<Match> previous(int32_t page, int32_t position);

private:
    /// Counts the matches that start before `stop`, from where counting stands.
    void countStep(size_t stop);
    void countAll();
    /// The positions of the matches on page `page`, in order.
    std::vector<int32_t> matchesOn(int32_t page) const;
    Match matchAt(int32_t page, int32_t position, size_t index) const;
    int32_t shownPages() const { return m_pages.pageCount(); }

    const PageModel& m_pages;
    std::optional<BytePattern> m_pattern;
    size_t m_end = 0;  // where the pages that can be shown end in the file
    size_t m_countedTo = 0;  // matches starting before this are counted
    int32_t m_countingPage = 0;
    std::vector<int32_t> m_perPage;  // matches on each page
    std::vector<int64_t> m_before;  // matches on the pages before each, once counted
    int64_t m_total = 0;
    std::string m_buffer;  // the bytes of one step
};

}  // namespace vm::viewer
