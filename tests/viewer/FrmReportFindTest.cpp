#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/Variant.h"
#include "forms/Control.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportWindowFixture.h"

using namespace vm;
using automation::Variant;
using test::pagesFile;
using test::ReportWindow;
using viewer::FrmReport;

namespace {

constexpr int16_t F = 70;
constexpr int16_t F3 = 114;

void keyDown(forms::Control& control, int16_t keyCode, int16_t shift = 0)
{
    std::vector<Variant> args { Variant(keyCode), Variant(shift) };
    control.raise(u"KeyDown", args);
}

// Opens the find bar from the page with Ctrl+F and finds `what` with Enter.
void find(FrmReport& w, const std::u16string& what)
{
    keyDown(w.control(u"Rt1"), F, forms::shift::Ctrl);
    w.type(w.control(u"TxFind"), what + u"\r");
}

struct Where {
    std::u16string pageLabel;
    int32_t selStart;
    int32_t selLength;
    std::u16string count;
    bool operator==(const Where&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Where& where)
{
    return out << automation::toUtf8(where.pageLabel) << " at " << where.selStart << "+" << where.selLength << " "
               << automation::toUtf8(where.count);
}

Where where(FrmReport& w)
{
    return { w.control(u"LbPageNo").caption(), w.view().selStart(), w.view().selLength(),
        w.control(u"LbFindCount").caption() };
}

}  // namespace

TEST_F(ReportWindow, CtrlFOpensTheFindBarWithTheFocusInIt)
{
    auto w = open(pagesFile(3));
    EXPECT_FALSE(w->control(u"FrFind").visible());
    keyDown(w->control(u"Rt1"), F, forms::shift::Ctrl);
    EXPECT_TRUE(w->control(u"FrFind").visible());
    EXPECT_EQ(w->activeControl(), &w->control(u"TxFind"));
    keyDown(w->control(u"TxFind"), 27);
    EXPECT_FALSE(w->control(u"FrFind").visible());
    EXPECT_EQ(w->activeControl(), &w->control(u"Rt1"));
}

TEST_F(ReportWindow, FindBarGoesFromMatchToMatchAcrossThePages)
{
    auto w = open(pagesFile(3));
    find(*w, u"total");
    EXPECT_EQ(where(*w), (Where { u"Page 1/3", 8, 5, u"match 1 of 3" }));
    EXPECT_EQ(w->control(u"TxFind").text(), u"total") << "Enter types nothing";

    auto& box = w->control(u"TxFind");
    keyDown(box, F3);
    EXPECT_EQ(where(*w), (Where { u"Page 2/3", 8, 5, u"match 2 of 3" }));
    EXPECT_TRUE(w->control(u"CmdBck").enabled());
    keyDown(w->control(u"Rt1"), F3);
    EXPECT_EQ(where(*w), (Where { u"Page 3/3", 8, 5, u"match 3 of 3" }));
    EXPECT_FALSE(w->control(u"CmdNxt").enabled());
    w->click(w->control(u"CmdFindNext"));
    EXPECT_EQ(where(*w), (Where { u"Page 1/3", 8, 5, u"match 1 of 3" })) << "after the last comes the first";
    keyDown(box, F3, forms::shift::Shift);
    EXPECT_EQ(where(*w), (Where { u"Page 3/3", 8, 5, u"match 3 of 3" }));
    w->click(w->control(u"CmdFindPrev"));
    EXPECT_EQ(where(*w), (Where { u"Page 2/3", 8, 5, u"match 2 of 3" }));
}

TEST_F(ReportWindow, FindBarStartsAtTheCaretOfThePageShown)
{
    auto w = open(pagesFile(3));
    w->click(w->control(u"CmdNxt"));
    w->view().setSelStart(9);  // past the start of "Total" on page 2
    find(*w, u"total");
    EXPECT_EQ(where(*w), (Where { u"Page 3/3", 8, 5, u"match 3 of 3" }));
}

TEST_F(ReportWindow, FindBarMatchesCaseOnlyWhenAsked)
{
    auto w = open(pagesFile(2));
    w->click(w->control(u"ChFindCase"));
    find(*w, u"total");
    EXPECT_EQ(where(*w), (Where { u"Page 1/2", 0, 1, u"no match" }));
    w->control(u"TxFind").setText(u"");
    w->type(w->control(u"TxFind"), u"Total\r");
    EXPECT_EQ(where(*w), (Where { u"Page 1/2", 8, 5, u"match 1 of 2" }));
}

TEST_F(ReportWindow, FindBarCountsInThousands)
{
    std::string file;
    for (int i = 0; i < 1204; ++i)
        file += "Ledger line\r\n" + std::string(i % 40 == 39 ? "\f" : "");
    file += "\f";
    auto w = open(file);
    find(*w, u"LEDGER");
    EXPECT_EQ(where(*w), (Where { u"Page 1/31", 0, 6, u"match 1 of 1,204" }));
    keyDown(w->control(u"TxFind"), F3, forms::shift::Shift);
    EXPECT_EQ(where(*w), (Where { u"Page 31/31", 39, 6, u"match 1,204 of 1,204" }));
}

// In the continuous view the bar finds in the whole text there, which stays on show.
TEST_F(ReportWindow, FindBarFindsInTheContinuousView)
{
    auto w = open(pagesFile(3));
    w->click(w->control(u"Check3"));
    find(*w, u"total");
    EXPECT_EQ(where(*w), (Where { u"Page 1/3", 8, 5, u"match 1 of 3" }));
    keyDown(w->control(u"TxFind"), F3);
    // Page 2 starts after page 1's 18 units and its form feed.
    EXPECT_EQ(where(*w), (Where { u"Page 1/3", 19 + 8, 5, u"match 2 of 3" }));
    EXPECT_EQ(w->view().length(), static_cast<int32_t>(pagesFile(3).size())) << "still the whole report";
    keyDown(w->control(u"TxFind"), F3, forms::shift::Shift);
    EXPECT_EQ(where(*w), (Where { u"Page 1/3", 8, 5, u"match 1 of 3" }));
}
