#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richtext/RichText.h"
#include "richtext/RichTextTestSupport.h"

namespace vm::richtext {
namespace {

TEST(RichTextLines, LinesEndAtCrLfLoneCrAndLoneLf)
{
    struct Case {
        const char16_t* text;
        std::vector<int32_t> lineOfChar;  // for positions 0 .. length
        std::vector<int32_t> lineStarts;  // lineIndex(0), lineIndex(1) ...
    };
    const Case cases[] = {
        { u"", { 0 }, { 0 } },
        { u"ab", { 0, 0, 0 }, { 0 } },
        { u"a\r\nb", { 0, 0, 0, 1, 1 }, { 0, 3 } },
        { u"a\rb\nc", { 0, 0, 1, 1, 2, 2 }, { 0, 2, 4 } },
        { u"a\n\rb", { 0, 0, 1, 2, 2 }, { 0, 2, 3 } },  // LF then a lone CR: two line ends
        { u"a\r\n", { 0, 0, 0, 1 }, { 0, 3 } },  // an empty line after the last line end
        { u"a\fb\r\n\f", { 0, 0, 0, 0, 0, 1, 1 }, { 0, 5 } },  // a form feed does not end a line
        { u"\r\n\r\n", { 0, 0, 1, 1, 2 }, { 0, 2, 4 } },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(c.text);
        for (size_t pos = 0; pos < c.lineOfChar.size(); ++pos)
            EXPECT_EQ(view.lineFromChar(static_cast<int32_t>(pos)), c.lineOfChar[pos])
                << test::show(c.text) << " @" << pos;
        for (size_t line = 0; line < c.lineStarts.size(); ++line)
            EXPECT_EQ(view.lineIndex(static_cast<int32_t>(line)), c.lineStarts[line])
                << test::show(c.text) << " line " << line;
        EXPECT_EQ(view.lineIndex(static_cast<int32_t>(c.lineStarts.size())), -1) << test::show(c.text);
        EXPECT_EQ(view.lineIndex(-1), -1);
    }
}

TEST(RichTextLines, PositionsOutsideTheTextAreClamped)
{
    RichText view;
    view.setText(u"a\r\nb");
    EXPECT_EQ(view.lineFromChar(-4), 0);
    EXPECT_EQ(view.lineFromChar(99), 1);
}

TEST(RichTextLines, FollowTheTextWhenItChanges)
{
    // The status line asks after every edit; a stale answer would show the wrong line.
    RichText view;
    view.setText(u"a\r\nb");
    EXPECT_EQ(view.lineFromChar(4), 1);
    view.setSelStart(0);
    view.setSelText(u"x\ry\n");
    EXPECT_EQ(view.lineFromChar(8), 3);
    view.loadRtf("{\\rtf1 one\\par two\\par three}");
    EXPECT_EQ(view.lineIndex(2), 10);
    view.setText(u"flat");
    EXPECT_EQ(view.lineIndex(1), -1);
}

TEST(RichTextLines, ColumnAndLineOfTheStatusLine)
{
    // Caret at the start of the third line: Col 0, Line 3 (1-based) in the caption.
    RichText view;
    view.setText(u"\x1B\x45Head\x1B\x46\r\nsecond\r\nthird\f");
    view.setSelStart(18);
    const int32_t line = view.lineFromChar(view.selStart());
    EXPECT_EQ(line + 1, 3);
    EXPECT_EQ(view.selStart() - view.lineIndex(line), 0);
    view.setSelStart(21);
    EXPECT_EQ(view.selStart() - view.lineIndex(view.lineFromChar(21)), 3);
}

}  // namespace
}  // namespace vm::richtext
