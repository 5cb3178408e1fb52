#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richtext/RichText.h"
#include "richtext/RichTextTestSupport.h"

namespace vm::richtext {
namespace {

TEST(RichTextFind, SearchesWithoutRegardToCaseInsideTheBounds)
{
    struct Case {
        const char16_t* what;
        int32_t start;
        int32_t end;
        int32_t found;
    };
    //                      0123456789012345678901
    const std::u16string text = u"Total: 5\r\nTOTAL total";
    const Case cases[] = {
        { u"total", 0, -1, 0 },  // a match at the very first character
        { u"TOTAL", 1, -1, 10 },  // from one after it
        { u"total", 11, -1, 16 },
        { u"total", 17, -1, -1 },
        { u"total", 10, 15, 10 },  // ends exactly at the bound
        { u"total", 10, 14, -1 },  // would cross the bound
        { u"total", 16, 999, 16 },  // end beyond the text means its end
        { u"total", -5, 3, -1 },
        { u"total", -5, 5, 0 },  // negative start means 0
        { u"\r\nt", 0, -1, 8 },  // a line end counts as two characters
        { u"missing", 0, -1, -1 },
        { u"", 0, -1, -1 },  // an empty text finds nothing
        { u"t", 12, 3, -1 },  // start after end
        { u"Total: 5\r\nTOTAL total!", 0, -1, -1 },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(text);
        view.setSelStart(3);
        view.setSelLength(2);
        const int32_t found = view.find(c.what, c.start, c.end);
        EXPECT_EQ(found, c.found) << test::show(c.what) << " from " << c.start << " to " << c.end;
        if (found >= 0) {
            EXPECT_EQ(view.selStart(), found);
            EXPECT_EQ(view.selLength(), static_cast<int32_t>(std::u16string_view(c.what).size()));
        } else {
            EXPECT_EQ(view.selStart(), 3) << "the selection stays when nothing is found";
            EXPECT_EQ(view.selLength(), 2);
        }
    }
}

TEST(RichTextFind, IgnoresCaseOfWesternLetters)
{
    struct Case {
        const char16_t* text;
        const char16_t* what;
        int32_t found;
    };
    const Case cases[] = {
        { u"xx CAFÉ", u"café", 3 },
        { u"xx ŒUVRE", u"œuvre", 3 },
        { u"xx straße", u"STRASSE", -1 },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(c.text);
        EXPECT_EQ(view.find(c.what, 0, -1), c.found) << test::show(c.what);
    }
}

TEST(RichTextFind, SearchingEveryMatchMarksEachOnce)
{
    // The search loop of the report window: find from i, then go on one after the match.
    RichText view;
    view.setText(u"Total\r\n  total  Totality tota\f");
    std::vector<int32_t> marked;
    const auto length = static_cast<int32_t>(view.text().size());
    for (int32_t i = 0; i <= length; ++i) {
        const int32_t p = view.find(u"total", i, length);
        if (p == -1)
            break;
        view.setSelStart(p);
        view.setSelLength(5);
        view.setSelColor(255);
        marked.push_back(p);
        i = p;
    }
    EXPECT_EQ(marked, (std::vector<int32_t> { 0, 9, 16 }));
    EXPECT_EQ(view.runs().size(), 6U);
}

}  // namespace
}  // namespace vm::richtext
