#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "host/RequestLines.h"

namespace vm::host {
namespace {

// Every line the reader gives for `pieces`, a too-long one as "<too long>".
std::vector<std::string> linesOf(const std::vector<std::string>& pieces, bool ended)
{
    RequestLines lines;
    std::vector<std::string> taken;
    for (const auto& piece : pieces) {
        lines.add(piece);
        while (auto line = lines.next())
            taken.push_back(line->tooLong ? "<too long>" : line->text);
    }
    if (ended)
        lines.end();
    while (auto line = lines.next())
        taken.push_back(line->tooLong ? "<too long>" : line->text);
    return taken;
}

TEST(RequestLines, CutsLinesWhereverThePiecesEnd)
{
    const std::string over(RequestLines::MaxRequestBytes + 1, 'x');
    const std::string full(RequestLines::MaxRequestBytes, 'y');
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool ended;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "two lines in one piece", { "a\nb\n" }, false, { "a", "b" } },
        { "a line cut across pieces", { "{\"op\"", ": 1}\n" }, false, { "{\"op\": 1}" } },
        { "an unfinished line waits", { "a\nb" }, false, { "a" } },
        { "the end completes the last line", { "a\nb" }, true, { "a", "b" } },
        { "nothing after the last line end", { "a\n" }, true, { "a" } },
        { "a line of the limit is kept", { full + "\n" }, false, { full } },
        // A 40 MB line was kept whole (and parsed: 1.75 GB); now its rest is dropped as it comes.
        { "a longer line is refused, the next one kept", { over, "\nnext\n" }, false, { "<too long>", "next" } },
        { "a longer line in small pieces", { over.substr(0, 5), over.substr(5), "z\nnext\n" }, false,
            { "<too long>", "next" } },
        { "a longer last line at the end", { over }, true, { "<too long>" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.pieces, c.ended), c.expected) << c.name;
}

}  // namespace
}  // namespace vm::host
