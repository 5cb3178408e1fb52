#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/ui/Calculator.h"
#include "platform/ui/HeadlessUi.h"

using namespace vm::platform::ui;

TEST(HeadlessUi, MessageBoxesTakeQueuedAnswersElseTheirDefault)
{
    HeadlessUi ui;
    struct Case {
        int buttons;
        int expected;
    };
    for (const auto& c : {Case {msgbox::OkOnly | msgbox::Critical, msgbox::Ok}, Case {msgbox::YesNo, msgbox::Yes},
             Case {msgbox::OkCancel, msgbox::Ok}})
        EXPECT_EQ(ui.messageBox(u"?", c.buttons, u"t"), c.expected) << c.buttons;
    ui.queue({ShownItem::Kind::MessageBox, msgbox::No});
    EXPECT_EQ(ui.messageBox(u"Sure?", msgbox::YesNo, u"Printing"), msgbox::No);
    ui.queue({ShownItem::Kind::MessageBox, 0, {}, true});
    EXPECT_EQ(ui.messageBox(u"Sure?", msgbox::YesNo, u"Printing"), msgbox::Cancel);
    const auto shown = ui.takeShown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[3].prompt, u"Sure?");
    EXPECT_EQ(shown[3].title, u"Printing");
    EXPECT_EQ(shown[3].buttons, msgbox::YesNo);
    EXPECT_TRUE(ui.takeShown().empty());
}

TEST(HeadlessUi, DialogsWithoutAnAnswerAreCancelled)
{
    HeadlessUi ui;
    EXPECT_FALSE(ui.chooseColor(0));
    EXPECT_FALSE(ui.openFile({u"Text|*.txt", u"Open"}));
    ui.queue({ShownItem::Kind::Color, 65280});
    ui.queue({ShownItem::Kind::Save, 0, u"/tmp/out.html"});
    // Answers go to the dialog of their kind, whatever the order they were queued in.
    EXPECT_EQ(ui.saveFile({u"HTML|*.html", u"Save"}), std::u16string(u"/tmp/out.html"));
    EXPECT_EQ(ui.chooseColor(0), 65280);
    const auto shown = ui.takeShown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2].kind, ShownItem::Kind::Save);
    EXPECT_EQ(shown[2].filter, u"HTML|*.html");
}

TEST(HeadlessUi, DoEventsRunsWhatIsPending)
{
    HeadlessUi ui;
    int runs = 0;
    ui.setPendingEvents([&] { ++runs; });
    ui.doEvents();
    ui.doEvents();
    EXPECT_EQ(runs, 2);
    ui.startProgram(u"xcalc");
    EXPECT_EQ(ui.takeShown().at(0).prompt, u"xcalc");
}

TEST(Calculator, ChosenByTheEnvironmentOrThePath)
{
    ::setenv("VM003_CALCULATOR", "my-calc --small", 1);
    EXPECT_EQ(calculatorProgram(), std::u16string(u"my-calc --small"));
    ::unsetenv("VM003_CALCULATOR");
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    ::setenv("PATH", "/nonexistent-folder", 1);
    EXPECT_FALSE(calculatorProgram());
    ::setenv("PATH", saved.c_str(), 1);
}
