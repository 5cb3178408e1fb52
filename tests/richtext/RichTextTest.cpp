#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richtext/RichText.h"
#include "richtext/RichTextTestSupport.h"
#include "util/ErrorMatchers.h"

namespace vm::richtext {
namespace {

using test::RecordingClient;

const CharFormat plain {};

CharFormat with(std::function<void(CharFormat&)> change, CharFormat base = plain)
{
    change(base);
    return base;
}

void select(RichText& view, int32_t start, int32_t length)
{
    view.setSelStart(start);
    view.setSelLength(length);
}

TEST(RichText, SelectionIsClamped)
{
    struct Case {
        int32_t start;
        int32_t length;
        int32_t selStart;
        int32_t selLength;
    };
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { 2, 2, 2, 2 },
        { -3, 1, 0, 1 },
        { 3, 10, 3, 2 },
        { 5, 1, 5, 0 },
        { 99, 1, 5, 0 },
        { 0, 99, 0, 5 },
    };
    RichText view;
    view.setText(u"Hello");
    for (const auto& c : cases) {
        select(view, c.start, c.length);
        EXPECT_EQ(view.selStart(), c.selStart) << c.start << " " << c.length;
        EXPECT_EQ(view.selLength(), c.selLength) << c.start << " " << c.length;
    }
}

TEST(RichText, SettingSelStartClearsSelLength)
{
    RichText view;
    view.setText(u"Hello");
    select(view, 1, 3);
    view.setSelStart(2);
    EXPECT_EQ(view.selLength(), 0);
    EXPECT_EQ(view.selText(), u"");
}

TEST(RichText, NegativeSelLengthIsAnInvalidPropertyValue)
{
    RichText view;
    view.setText(u"Hello");
    select(view, 1, 2);
    try {
        view.setSelLength(-1);
        ADD_FAILURE() << "no error";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), 380);
        EXPECT_EQ(error.description(), u"Invalid property value");
    }
    EXPECT_EQ(view.selLength(), 2) << "a refused value leaves the selection";
}

TEST(RichText, InvalidFontSizesAreRefused)
{
    const double sizes[] = { 0, -1, 1639, std::numeric_limits<double>::quiet_NaN() };
    RichText view;
    view.setText(u"Hello");
    select(view, 0, 5);
    for (const double size : sizes) {
        EXPECT_AUTOMATION_ERROR(view.setSelFontSize(size), 380);
        EXPECT_AUTOMATION_ERROR(view.setFontSize(size), 380);
    }
    EXPECT_EQ(view.runs(), (Runs { { 0, 5, plain } }));
}

TEST(RichText, SetTextRemovesAllStyling)
{
    RichText view;
    view.setText(u"Hello world");
    select(view, 0, 5);
    view.setSelBold(true);
    view.setSelColor(255);
    select(view, 6, 2);
    view.setText(u"Another text");
    EXPECT_EQ(view.runs(), (Runs { { 0, 12, plain } }));
    EXPECT_EQ(view.selStart(), 0);
    EXPECT_EQ(view.selLength(), 0);
}

TEST(RichText, EmptyTextHasNoRuns)
{
    RichText view;
    EXPECT_TRUE(view.runs().empty());
    view.setText(u"x");
    view.setText(u"");
    EXPECT_TRUE(view.runs().empty());
    EXPECT_EQ(view.formatAt(0), plain);
}

TEST(RichText, NeighboursWithEqualFormatsFormOneRun)
{
    struct Step {
        int32_t start;
        int32_t length;
        bool bold;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Runs runs;
    };
    const CharFormat bold = with([](CharFormat& f) { f.bold = true; });
    const Case cases[] = {
        { "adjacent ranges", { { 1, 2, true }, { 3, 2, true } }, { { 0, 1, plain }, { 1, 4, bold }, { 5, 3, plain } } },
        { "undone", { { 1, 2, true }, { 1, 2, false } }, { { 0, 8, plain } } },
        { "hole filled", { { 0, 2, true }, { 4, 4, true }, { 2, 2, true } }, { { 0, 8, bold } } },
        { "middle cleared", { { 0, 8, true }, { 3, 2, false } }, { { 0, 3, bold }, { 3, 2, plain }, { 5, 3, bold } } },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(u"abcdefgh");
        for (const auto& step : c.steps) {
            select(view, step.start, step.length);
            view.setSelBold(step.bold);
        }
        EXPECT_EQ(view.runs(), c.runs) << c.name;
    }
}

TEST(RichText, SelectionAttributesAreMixedOrShared)
{
    RichText view;
    view.setText(u"abcdef");
    select(view, 0, 3);
    view.setSelColor(255);
    view.setSelBold(true);
    select(view, 1, 1);
    view.setSelFontSize(20);
    view.setSelUnderline(true);

    struct Case {
        int32_t start;
        int32_t length;
        std::optional<int32_t> color;
        std::optional<bool> bold;
        std::optional<bool> underline;
        std::optional<double> size;
    };
    const Case cases[] = {
        { 0, 3, 255, true, std::nullopt, std::nullopt },
        { 0, 4, std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { 1, 1, 255, true, true, 20.0 },
        { 3, 3, 0, false, false, 11.25 },
        // No selection: the typing format is that of the character before the caret.
        { 2, 0, 255, true, true, 20.0 },
        { 0, 0, 255, true, false, 11.25 },
        { 4, 0, 0, false, false, 11.25 },
    };
    for (const auto& c : cases) {
        select(view, c.start, c.length);
        EXPECT_EQ(view.selColor(), c.color) << c.start << "+" << c.length;
        EXPECT_EQ(view.selBold(), c.bold) << c.start << "+" << c.length;
        EXPECT_EQ(view.selUnderline(), c.underline) << c.start << "+" << c.length;
        EXPECT_EQ(view.selFontSize(), c.size) << c.start << "+" << c.length;
    }
}

TEST(RichText, StylingWithNothingSelectedChangesOnlyTheTypingFormat)
{
    RichText view;
    view.setText(u"abc");
    view.setSelStart(1);
    view.setSelBold(true);
    view.setSelColor(65280);
    EXPECT_EQ(view.runs(), (Runs { { 0, 3, plain } }));
    EXPECT_EQ(view.selBold(), true);

    view.setSelText(u"XY");
    const CharFormat typed = with([](CharFormat& f) {
        f.bold = true;
        f.color = 65280;
    });
    EXPECT_EQ(view.text(), u"aXYbc");
    EXPECT_EQ(view.runs(), (Runs { { 0, 1, plain }, { 1, 2, typed }, { 3, 2, plain } }));
    EXPECT_EQ(view.selStart(), 3);
    EXPECT_EQ(view.selLength(), 0);
}

TEST(RichText, MovingTheCaretForgetsTheTypingFormat)
{
    RichText view;
    view.setText(u"abc");
    view.setSelStart(1);
    view.setSelBold(true);
    view.setSelStart(1);
    view.setSelText(u"X");
    EXPECT_EQ(view.runs(), (Runs { { 0, 4, plain } }));
}

TEST(RichText, ReplacedSelectionKeepsTheFormatOfItsFirstCharacter)
{
    struct Case {
        int32_t start;
        int32_t length;
        std::u16string typed;
        std::u16string text;
        Runs runs;
    };
    const CharFormat red = with([](CharFormat& f) { f.color = 255; });
    const Case cases[] = {
        { 1, 2, u"XYZ", u"aXYZde", { { 0, 1, plain }, { 1, 3, red }, { 4, 2, plain } } },
        { 0, 5, u"", u"", {} },
        { 2, 3, u"", u"ab", { { 0, 1, plain }, { 1, 1, red } } },
        { 5, 0, u"!", u"abcde!", { { 0, 1, plain }, { 1, 2, red }, { 3, 3, plain } } },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(u"abcde");
        select(view, 1, 2);
        view.setSelColor(255);
        select(view, c.start, c.length);
        view.setSelText(c.typed);
        EXPECT_EQ(view.text(), c.text) << test::show(c.typed);
        EXPECT_EQ(view.runs(), c.runs) << test::show(c.typed);
        EXPECT_EQ(view.selStart(), c.start + static_cast<int32_t>(c.typed.size()));
    }
}

TEST(RichText, FontSizeRestylesAllTextAndTheNextSetText)
{
    RichText view;
    view.setText(u"abc");
    select(view, 0, 1);
    view.setSelFontSize(1);
    view.setSelColor(255);
    view.setFontSize(15);
    EXPECT_EQ(view.fontSize(), 15);
    const CharFormat big = with([](CharFormat& f) { f.size = 15; });
    EXPECT_EQ(view.runs(), (Runs { { 0, 1, with([](CharFormat& f) { f.color = 255; }, big) }, { 1, 2, big } }));
    view.setText(u"xy");
    EXPECT_EQ(view.runs(), (Runs { { 0, 2, big } }));
}

TEST(RichText, PropertiesHaveThePlatformDefaults)
{
    const RichText view;
    EXPECT_TRUE(view.locked());
    EXPECT_TRUE(view.enabled());
    EXPECT_TRUE(view.visible());
    EXPECT_EQ(view.backColor(), 16777215);
    EXPECT_EQ(view.foreColor(), 0);
    EXPECT_EQ(view.fontSize(), 11.25);
    EXPECT_EQ(view.fontName(), u"Courier New");
    EXPECT_EQ(view.mousePointer(), 0);
}

TEST(RichText, ClientHearsOfEveryChange)
{
    struct Case {
        const char* name;
        std::function<void(RichText&)> action;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { "setText", [](RichText& v) { v.setText(u"xyz"); }, { "text", "selection" } },
        { "setSelStart", [](RichText& v) { v.setSelStart(2); }, { "selection" } },
        { "setSelLength", [](RichText& v) { v.setSelLength(2); }, { "selection" } },
        { "styling",
            [](RichText& v) {
                v.setSelStart(1);
                v.setSelLength(3);
                v.setSelBold(true);
            },
            { "selection", "selection", "format 1 3" } },
        { "typing format only",
            [](RichText& v) {
                v.setSelStart(1);
                v.setSelBold(true);
            },
            { "selection" } },
        { "setSelText", [](RichText& v) { v.setSelText(u"Q"); }, { "text", "selection" } },
        { "find", [](RichText& v) { v.find(u"CD", 0, -1); }, { "selection" } },
        { "find nothing", [](RichText& v) { v.find(u"zz", 0, -1); }, {} },
        { "font size", [](RichText& v) { v.setFontSize(12); }, { "format 0 6", "view" } },
        { "visible", [](RichText& v) { v.setVisible(false); }, { "view" } },
        { "locked", [](RichText& v) { v.setLocked(false); }, { "view" } },
        { "enabled", [](RichText& v) { v.setEnabled(false); }, { "view" } },
        { "back colour", [](RichText& v) { v.setBackColor(5); }, { "view" } },
        { "pointer", [](RichText& v) { v.setMousePointer(99); }, { "view" } },
        { "loadRtf", [](RichText& v) { v.loadRtf("{\\rtf1 x}"); }, { "text", "selection" } },
        { "batched marks",
            [](RichText& v) {
                const RichText::ChangeBatch batch(v);
                v.setSelStart(3);
                v.setSelLength(2);
                v.setSelBold(true);
                const RichText::ChangeBatch inner(v);
                v.setSelStart(1);
                v.setSelLength(1);
                v.setSelColor(5);
                v.setEnabled(false);
            },
            { "format 1 4", "selection", "view" } },
        { "batched new text",
            [](RichText& v) {
                const RichText::ChangeBatch batch(v);
                v.setSelStart(1);
                v.setSelLength(1);
                v.setSelBold(true);
                v.setText(u"xy");
            },
            { "text", "selection" } },
    };
    for (const auto& c : cases) {
        RichText view;
        view.setText(u"abcdef");
        RecordingClient client;
        view.setClient(&client);
        c.action(view);
        EXPECT_EQ(client.events, c.events) << c.name;
    }
}

}  // namespace
}  // namespace vm::richtext
