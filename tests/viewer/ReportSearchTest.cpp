#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/BytePattern.h"
#include "viewer/PageModel.h"
#include "viewer/ReportSearch.h"

namespace vm::viewer {
namespace {

using Match = ReportSearch::Match;

// Every match from the start onwards, as next() walks them, until it comes round again.
std::vector<Match> walkForward(ReportSearch& search)
{
    std::vector<Match> all;
    auto match = search.next(-1, 0);
    while (match && (all.empty() || !(*match == all.front()))) {
        all.push_back(*match);
        match = search.next(match->page, match->position);
    }
    return all;
}

TEST(ReportSearch, FindsEveryMatchOnThePagesThatCanBeShown)
{
    // Page 3 ends with no form feed: it is not shown, so its match is not counted.
    const PageModel pages = PageModel::fromBytes("Total 1\r\n\fno match\r\n\fTOTAL total\r\n\fTotal after");
    ReportSearch search(pages, u"total", false);
    const std::vector<Match> expected = { { 0, 0, 1 }, { 2, 0, 2 }, { 2, 6, 3 } };
    EXPECT_EQ(walkForward(search), expected);
    EXPECT_EQ(search.total(), 3);
    EXPECT_TRUE(search.counted());
}

TEST(ReportSearch, LetterCaseCountsOnlyWhenAsked)
{
    const PageModel pages = PageModel::fromBytes("Total TOTAL total Caf\xE9 CAF\xC9\f");
    const struct {
        std::u16string what;
        bool matchCase;
        int64_t total;
    } cases[] = {
        { u"total", false, 3 },
        { u"Total", true, 1 },
        { u"café", false, 2 },  // through the code page: É lower-cases to é
        { u"CAFÉ", true, 1 },
        { u"Жук", false, 0 },  // not in the code page: found nowhere
        { u"", false, 0 },
    };
    for (const auto& c : cases) {
        ReportSearch search(pages, c.what, c.matchCase);
        search.countSome(1 << 20);
        EXPECT_EQ(search.total(), c.total) << static_cast<int>(c.what.size());
    }
}

TEST(ReportSearch, MatchesOverlapAsThePageSearchMarksThem)
{
    const PageModel pages = PageModel::fromBytes("aaaa\f");
    ReportSearch search(pages, u"aa", false);
    const std::vector<Match> expected = { { 0, 0, 1 }, { 0, 1, 2 }, { 0, 2, 3 } };
    EXPECT_EQ(walkForward(search), expected);
}

TEST(ReportSearch, PreviousGoesBackAndWrapsToTheLastPage)
{
    const PageModel pages = PageModel::fromBytes("x ab\fab ab\f\fab\f");
    ReportSearch search(pages, u"AB", false);
    EXPECT_EQ(search.previous(1, 3), (Match { 1, 0, 2 }));
    EXPECT_EQ(search.previous(1, 0), (Match { 0, 2, 1 }));
    EXPECT_EQ(search.previous(0, 2), (Match { 3, 0, 4 }));
    EXPECT_EQ(search.next(3, 0), (Match { 0, 2, 1 }));
    EXPECT_EQ(search.next(2, 0), (Match { 3, 0, 4 }));
}

TEST(ReportSearch, NoMatchAcrossAFormFeed)
{
    const PageModel pages = PageModel::fromBytes("end\fstart\f");
    ReportSearch search(pages, u"d\fs", false);
    EXPECT_FALSE(search.next(-1, 0));
    EXPECT_EQ(search.total(), 0);
}

// Counted in small steps, a match cut by a step's end is counted once, on its page.
TEST(ReportSearch, CountingInStepsGivesTheSameCount)
{
    std::string file;
    for (int page = 0; page < 50; ++page)
        file += "Ledger balance carried " + std::to_string(page) + " balance\r\n\f";
    const PageModel pages = PageModel::fromBytes(file);
    for (size_t step : { size_t { 1 }, size_t { 3 }, size_t { 7 }, size_t { 64 }, file.size() }) {
        ReportSearch search(pages, u"balance", false);
        while (!search.countSome(step)) { }
        EXPECT_EQ(search.total(), 100) << step;
        EXPECT_DOUBLE_EQ(search.progress(), 1.0);
        EXPECT_EQ(search.next(48, 100), (Match { 49, 7, 99 })) << step;
    }
}

// The byte search against the plain definition: every start where each byte equals the
// pattern's, or lower-cases alike. Texts of few letters in both cases, so that matches,
// near misses and both cases of the rarest byte meet across the 16-byte blocks.
TEST(BytePattern, FindsWhatAPlainComparisonFinds)
{
    const auto folded = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    uint32_t seed = 12345;
    const auto random = [&seed](uint32_t below) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % below;
    };
    const std::string alphabet = "aAbBg G\f\r\n";
    for (int round = 0; round < 300; ++round) {
        std::string text(random(120), ' ');
        for (char& c : text)
            c = alphabet[random(static_cast<uint32_t>(alphabet.size()))];
        std::u16string what(1 + random(4), u' ');
        for (char16_t& c : what)
            c = static_cast<char16_t>(alphabet[random(7)]);
        for (bool matchCase : { false, true }) {
            const auto pattern = BytePattern::of(what, matchCase);
            ASSERT_TRUE(pattern);
            for (size_t from = 0; from <= text.size(); ++from) {
                size_t expected = std::string_view::npos;
                for (size_t at = from; at + what.size() <= text.size() && expected == std::string_view::npos; ++at) {
                    bool same = true;
                    for (size_t k = 0; k < what.size(); ++k) {
                        const char a = text[at + k];
                        const auto b = static_cast<char>(what[k]);
                        same = same && (matchCase ? a == b : folded(a) == folded(b));
                    }
                    if (same)
                        expected = at;
                }
                ASSERT_EQ(pattern->find(text, from), expected) << round << " from " << from;
            }
        }
    }
}

}  // namespace
}  // namespace vm::viewer
