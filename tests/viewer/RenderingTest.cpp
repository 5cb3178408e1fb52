#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/Text.h"
#include "richtext/RichTextTestSupport.h"
#include "util/ControlCodes.h"
#include "util/ErrorMatchers.h"
#include "viewer/PageModel.h"
#include "viewer/Rendering.h"

namespace vm::viewer {
namespace {

using settings::Edition;
const util::DOSEFONTcHR codes;
const std::u16string DoubleStrikeOn(util::DoubleStrikeOn);
const std::u16string DoubleStrikeOff(util::DoubleStrikeOff);
const std::u16string ff = u"\f";
const std::u16string esc = u"\x1B";

constexpr int32_t boldColor = 1001;
constexpr int32_t condColor = 1002;
constexpr int32_t doubleColor = 1003;
constexpr int32_t white = 16777215;

const richtext::CharFormat plain {};
const richtext::CharFormat hidden { white, false, false, 1 };
const richtext::CharFormat hiddenBold { white, true, false, 1 };
const richtext::CharFormat bold { boldColor, true, false, 11.25 };
const richtext::CharFormat cond { condColor, false, false, 7 };
const richtext::CharFormat underline { 0, false, true, 11.25 };
const richtext::CharFormat doubleWidth { doubleColor, true, false, 20 };

RenderOptions options(Edition edition = Edition::Current, bool zoomOn = false, bool visual = true)
{
    RenderOptions o;
    o.visual = visual;
    o.zoomOn = zoomOn;
    o.edition = edition;
    o.colors = { boldColor, condColor, doubleColor };
    return o;
}

struct Case {
    const char* name;
    std::u16string text;
    RenderOptions options;
    richtext::Runs runs;
};

TEST(RenderPage, StylesEachKindOfPair)
{
    const std::u16string title = codes.BBon + u"TITLE" + codes.BBoff + ff;
    const Case cases[] = {
        { "bold", u"AB" + codes.Bon + u"CD" + codes.Boff + u"E" + ff, options(),
            { { 0, 2, plain }, { 2, 2, hidden }, { 4, 2, bold }, { 6, 2, hidden }, { 8, 2, plain } } },
        { "two bold pairs", u"a" + codes.Bon + u"b" + codes.Boff + u"c" + codes.Bon + u"d" + codes.Boff + ff, options(),
            { { 0, 1, plain }, { 1, 2, hidden }, { 3, 1, bold }, { 4, 2, hidden }, { 6, 1, plain }, { 7, 2, hidden },
                { 9, 1, bold }, { 10, 2, hidden }, { 12, 1, plain } } },
        { "bold on at the end of a page", u"A" + codes.Bon + u"B" + ff, options(),
            { { 0, 1, plain }, { 1, 2, hidden }, { 3, 2, plain } } },
        { "bold off at the start of a page", codes.Boff + u"C" + ff, options(), { { 0, 4, plain } } },
        { "on repeated before off", codes.Bon + u"a" + codes.Bon + u"b" + codes.Boff + ff, options(),
            { { 0, 2, hidden }, { 2, 4, bold }, { 6, 2, hidden }, { 8, 1, plain } } },
        { "on without off hides only the first", codes.Bon + u"ab" + codes.Bon + u"cd" + ff, options(),
            { { 0, 2, hidden }, { 2, 7, plain } } },
        // The bold pass finds ESC E / ESC F inside the double-width sequences first.
        { "double width", title, options(),
            { { 0, 3, hidden }, { 3, 2, hiddenBold }, { 5, 5, doubleWidth }, { 10, 1, hiddenBold }, { 11, 4, hidden },
                { 15, 1, plain } } },
        { "double width zoomed", title, options(Edition::Current, true),
            { { 0, 3, hidden }, { 3, 2, hiddenBold }, { 5, 5, { doubleColor, true, false, 29 } }, { 10, 1, hiddenBold },
                { 11, 4, hidden }, { 15, 1, plain } } },
        { "double width, intermediate edition", title, options(Edition::Intermediate),
            { { 0, 3, hidden }, { 3, 2, hiddenBold }, { 5, 5, doubleWidth }, { 10, 1, hiddenBold }, { 11, 4, hidden },
                { 15, 1, plain } } },
        // The first edition's "HB" pass runs last and gives the bold colour to ESC G .. ESC H.
        { "double width, first edition", title, options(Edition::First),
            { { 0, 3, hidden }, { 3, 2, hiddenBold }, { 5, 5, { boldColor, true, false, 20 } },
                { 10, 1, { boldColor, true, false, 1 } }, { 11, 2, { boldColor, false, false, 1 } }, { 13, 2, hidden },
                { 15, 1, plain } } },
        { "condensed", codes.Con + u"x" + codes.Coff + ff, options(),
            { { 0, 1, hidden }, { 1, 1, cond }, { 2, 1, hidden }, { 3, 1, plain } } },
        { "condensed zoomed", codes.Con + u"x" + codes.Coff + ff, options(Edition::Current, true),
            { { 0, 1, hidden }, { 1, 1, { condColor, false, false, 9.25 } }, { 2, 1, hidden }, { 3, 1, plain } } },
        { "underline", codes.UnLOn + u"u" + codes.UnLoff + ff, options(),
            { { 0, 3, hidden }, { 3, 1, underline }, { 4, 3, hidden }, { 7, 1, plain } } },
        // C96 begins with DC2, which ends condensed text.
        { "condensed ended by 12 cpi", codes.Con + u"ab" + codes.C96 + u"cd" + codes.C80 + ff, options(),
            { { 0, 1, hidden }, { 1, 2, cond }, { 3, 6, hidden }, { 9, 2, plain }, { 11, 2, hidden },
                { 13, 1, plain } } },
        { "12 cpi only hidden", codes.C96 + u"cd" + codes.C80 + ff, options(),
            { { 0, 6, hidden }, { 6, 2, plain }, { 8, 2, hidden }, { 10, 1, plain } } },
        { "double strike only hidden", DoubleStrikeOn + u"ds" + DoubleStrikeOff + ff, options(),
            { { 0, 2, hidden }, { 2, 2, plain }, { 4, 2, hidden }, { 6, 1, plain } } },
        { "double strike coloured in the first edition", DoubleStrikeOn + u"ds" + DoubleStrikeOff + ff,
            options(Edition::First),
            { { 0, 2, hidden }, { 2, 2, { boldColor, false, false, 11.25 } }, { 4, 2, hidden }, { 6, 1, plain } } },
        // Later passes overwrite the colour of earlier ones.
        { "condensed inside bold", codes.Bon + codes.Con + u"x" + codes.Coff + codes.Boff + ff, options(),
            { { 0, 2, hidden }, { 2, 1, { boldColor, true, false, 1 } }, { 3, 1, { boldColor, true, false, 7 } },
                { 4, 1, { boldColor, true, false, 1 } }, { 5, 2, hidden }, { 7, 1, plain } } },
        { "unknown sequences stay", esc + u"W1ab" + esc + u"x0" + ff, options(), { { 0, 9, plain } } },
        { "Vsual unchecked", u"AB" + codes.Bon + u"CD" + codes.Boff + title, options(Edition::Current, false, false),
            { { 0, 24, plain } } },
        { "empty page", ff, options(), { { 0, 1, plain } } },
    };
    for (const auto& c : cases) {
        richtext::RichText view;
        view.setText(c.text);
        RenderPage(view, codes, c.options);
        EXPECT_EQ(view.text(), c.text) << c.name << ": sequences are never removed";
        EXPECT_EQ(view.runs(), c.runs) << c.name;
        EXPECT_EQ(view.selStart(), 0) << c.name;
        EXPECT_EQ(view.selLength(), c.options.visual ? 1 : 0) << c.name;
        EXPECT_TRUE(view.visible()) << c.name;
    }
}

TEST(RenderPage, ViewIsInvisibleWhileThePassesRun)
{
    richtext::RichText view;
    view.setText(u"AB" + codes.Bon + u"CD" + codes.Boff + codes.Con + u"x" + codes.Coff + ff);
    test::RecordingClient client(&view);
    view.setClient(&client);
    RenderPage(view, codes, options());
    EXPECT_FALSE(client.visibleDuringFormat.empty());
    for (const bool visible : client.visibleDuringFormat)
        EXPECT_FALSE(visible);
    EXPECT_EQ(client.events.front(), "view");
    EXPECT_EQ(client.events.back(), "view");
    EXPECT_TRUE(view.visible());
}

TEST(ReportSetting, WordsAndEditions)
{
    struct WordCase {
        const char* word;
        Edition edition;
        richtext::CharFormat between;
    };
    const WordCase cases[] = {
        { "bbld", Edition::Current, doubleWidth },
        { "bbld", Edition::Intermediate, doubleWidth },
        { "bbld", Edition::First, plain },
        { "bbold", Edition::First, doubleWidth },
        { "bbold", Edition::Current, plain },
        { "HB", Edition::Current, plain },
        { "HB", Edition::First, { boldColor, false, false, 11.25 } },
        { "c96", Edition::Current, plain },
        { "BOLD", Edition::Current, plain },
        { "anything", Edition::Current, plain },
    };
    for (const auto& c : cases) {
        richtext::RichText view;
        view.setText(u"<>x<>");
        const std::u16string word = automation::ascii(c.word);
        ReportSetting(view, u"<>", u"<>", word, options(c.edition));
        view.setText(u"[x]");
        ReportSetting(view, u"[", u"]", word, options(c.edition));
        EXPECT_EQ(view.runs(), (richtext::Runs { { 0, 1, hidden }, { 1, 1, c.between }, { 2, 1, hidden } }))
            << c.word << " " << static_cast<int>(c.edition);
    }
}

TEST(ReportSetting, OddSequencesNeverFailOrHang)
{
    struct OddCase {
        const char* name;
        std::u16string text;
        std::u16string on;
        std::u16string off;
        richtext::Runs runs;
        int32_t selLength;
    };
    const OddCase cases[] = {
        { "empty text", u"", u"<", u">", {}, 0 },
        { "empty on finds nothing", u"a>b", u"", u">", { { 0, 3, plain } }, 1 },
        { "empty off ends the pass", u"a<b>", u"<", u"", { { 0, 1, plain }, { 1, 1, hidden }, { 2, 2, plain } }, 1 },
        { "on equal to off", u"a<b<", u"<", u"<", { { 0, 1, plain }, { 1, 1, hidden }, { 2, 2, plain } }, 1 },
        { "off inside on", u"<<>", u"<<>", u">", { { 0, 3, hidden } }, 1 },
        { "off found again at its own place", u"<a<>b>", u"<", u"<>",
            { { 0, 1, hidden }, { 1, 1, bold }, { 2, 2, hidden }, { 4, 2, plain } }, 1 },
    };
    for (const auto& c : cases) {
        richtext::RichText view;
        view.setText(c.text);
        ReportSetting(view, c.on, c.off, u"bold", options());
        EXPECT_EQ(view.runs(), c.runs) << c.name;
        EXPECT_EQ(view.selStart(), 0) << c.name;
        EXPECT_EQ(view.selLength(), c.selLength) << c.name;
    }
}

TEST(RenderRange, FourPassesStyledAsTheScreen)
{
    const Case cases[] = {
        { "12 cpi and double strike stay visible",
            codes.C96 + u"x" + codes.C80 + DoubleStrikeOn + u"y" + DoubleStrikeOff + ff, options(),
            { { 0, 15, plain } } },
        { "condensed and underline", codes.Con + u"c" + codes.Coff + codes.UnLOn + u"u" + codes.UnLoff + ff, options(),
            { { 0, 1, hidden }, { 1, 1, cond }, { 2, 4, hidden }, { 6, 1, underline }, { 7, 3, hidden },
                { 10, 1, plain } } },
        { "Vsual unchecked", codes.Bon + u"b" + codes.Boff, options(Edition::Current, false, false),
            { { 0, 5, plain } } },
    };
    for (const auto& c : cases) {
        richtext::RichText box;
        box.setText(c.text);
        renderRange(box, codes, c.options);
        EXPECT_EQ(box.runs(), c.runs) << c.name;
    }
}

// The format of each character shown (the hidden codes left out), by position.
std::vector<std::pair<int32_t, richtext::CharFormat>> shownFormats(const richtext::Runs& runs)
{
    std::vector<std::pair<int32_t, richtext::CharFormat>> shown;
    for (const auto& run : runs)
        if (run.format.size != hiddenSize)
            for (int32_t i = run.start; i < run.start + run.length; ++i)
                shown.emplace_back(i, run.format);
    return shown;
}

// Printed and exported pages once showed double-width text in the bold colour, as the
// bold pass ran after the double-width one over codes that hold the bold ones.
TEST(RenderRange, StylesAsThePageOnScreen)
{
    const std::u16string texts[] = {
        codes.BBon + u"TITLE" + codes.BBoff + ff,
        u"a" + codes.Bon + u"bold" + codes.Boff + codes.BBon + u"WIDE" + codes.BBoff + u"z" + ff,
        codes.Bon + codes.BBon + u"BOTH" + codes.BBoff + codes.Boff + ff,
        codes.Con + u"c" + codes.Coff + codes.UnLOn + u"u" + codes.UnLoff + ff,
    };
    for (const Edition edition : { Edition::Current, Edition::Intermediate, Edition::First }) {
        for (const auto& text : texts) {
            richtext::RichText screen;
            screen.setText(text);
            RenderPage(screen, codes, options(edition));
            richtext::RichText printed;
            printed.setText(text);
            renderRange(printed, codes, options(edition));
            EXPECT_EQ(shownFormats(printed.runs()), shownFormats(screen.runs())) << automation::toUtf8(text);
        }
    }
    richtext::RichText title;
    title.setText(codes.BBon + u"T" + codes.BBoff + ff);
    renderRange(title, codes, options());
    EXPECT_EQ(title.runs()[2], (richtext::Run { 5, 1, doubleWidth }));
}

TEST(PageRangeText, PagesEachFollowedByOneFormFeed)
{
    struct RangeCase {
        int32_t first;
        int32_t last;
        std::u16string text;
    };
    const PageModel model = PageModel::fromBytes("P1\r\n\fP2\r\n\fP3\r\n\f");
    const RangeCase cases[] = {
        { 0, 2, u"P1\r\n\fP2\r\n\fP3\r\n\f" },  // "All Pages" of a three-page report
        { 1, 1, u"P2\r\n\f" }, { 2, 1, u"" },
        { 0, 3, u"P1\r\n\fP2\r\n\fP3\r\n\f\f" },  // the element after the last form feed
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageRangeText(model, c.first, c.last), c.text) << c.first << ".." << c.last;
    EXPECT_AUTOMATION_ERROR(pageRangeText(model, -1, 0), 9);
    EXPECT_AUTOMATION_ERROR(pageRangeText(model, 0, 4), 9);
}

}  // namespace
}  // namespace vm::viewer
