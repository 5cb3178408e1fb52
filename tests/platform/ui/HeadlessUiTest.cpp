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
    for (const auto& c : { Case { msgbox::OkOnly | msgbox::Critical, msgbox::Ok }, Case { msgbox::YesNo, msgbox::Yes },
             Case { msgbox::OkCancel, msgbox::Ok } })
        EXPECT_EQ(ui.messageBox(u"?", c.buttons, u"t"), c.expected) << c.buttons;
    ui.queue({ ShownItem::Kind::MessageBox, msgbox::No });
    EXPECT_EQ(ui.messageBox(u"Sure?", msgbox::YesNo, u"Printing"), msgbox::No);
    ui.queue({ ShownItem::Kind::MessageBox, 0, {}, true });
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
    EXPECT_FALSE(ui.openFile({ u"Text|*.txt", u"Open" }));
    ui.queue({ ShownItem::Kind::Color, 65280 });
    ui.queue({ ShownItem::Kind::Save, 0, u"/tmp/out.html" });
    // Answers go to the dialog of their kind, whatever the order they were queued in.
    EXPECT_EQ(ui.saveFile({ u"HTML|*.html", u"Save" }), std::u16string(u"/tmp/out.html"));
    EXPECT_EQ(ui.chooseColor(0), 65280);
    const auto shown = ui.takeShown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2].kind, ShownItem::Kind::Save);
    EXPECT_EQ(shown[2].filter, u"HTML|*.html");
}

TEST(HeadlessUi, FileDialogsRecordTheirRequest)
{
    HeadlessUi ui;
    FileDialogRequest request { u"Excel|*.xls", u"Save as", u"C:\\data\\", u"book.xls", 2 };
    request.flags = filedialog::OverwritePrompt | filedialog::PathMustExist;
    request.defaultExtension = u"xls";
    request.fileBufferSize = 300;
    request.owner = 17;
    ui.fileDialog(FileDialogKind::Save, request);
    ui.openFile({ u"Text|*.txt", u"Open" });
    const auto shown = ui.takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, ShownItem::Kind::Save);
    EXPECT_EQ(shown[0].title, u"Save as");
    EXPECT_EQ(shown[0].filter, u"Excel|*.xls");
    EXPECT_EQ(shown[0].flags, 0x802);
    EXPECT_EQ(shown[0].initialFolder, u"C:\\data\\");
    EXPECT_EQ(shown[0].fileName, u"book.xls");
    EXPECT_EQ(shown[0].defaultExtension, u"xls");
    EXPECT_EQ(shown[0].filterIndex, 2);
    EXPECT_EQ(shown[0].fileBufferSize, 300);
    EXPECT_EQ(shown[0].owner, 17);
    EXPECT_EQ(shown[1].kind, ShownItem::Kind::Open);
    EXPECT_EQ(shown[1].flags, 0);
}

TEST(HeadlessUi, FileDialogOutcomes)
{
    struct Case {
        const char* what;
        QueuedAnswer answer;
        int32_t fileBufferSize;
        std::optional<std::u16string> path;
        int32_t extendedError;
        int32_t requiredBufferSize;
    };
    const std::u16string path = u"/tmp/out.xls";  // 12 units, 13 with its NUL
    const Case cases[] = {
        { "chosen", { ShownItem::Kind::Open, 0, path }, 0, path, 0, 0 },
        { "fits exactly", { ShownItem::Kind::Open, 0, path }, 13, path, 0, 0 },
        { "one short", { ShownItem::Kind::Open, 0, path }, 12, std::nullopt, filedialog::BufferTooSmall, 13 },
        { "cancelled", { ShownItem::Kind::Open, 0, path, true }, 0, std::nullopt, 0, 0 },
        { "failed", { ShownItem::Kind::Open, 0, {}, false, 0x3002 }, 0, std::nullopt, 0x3002, 0 },
    };
    for (const auto& c : cases) {
        HeadlessUi ui;
        ui.queue(c.answer);
        FileDialogRequest request;
        request.fileBufferSize = c.fileBufferSize;
        const auto outcome = ui.fileDialog(FileDialogKind::Open, request);
        EXPECT_EQ(outcome.path, c.path) << c.what;
        EXPECT_EQ(outcome.extendedError, c.extendedError) << c.what;
        EXPECT_EQ(outcome.requiredBufferSize, c.requiredBufferSize) << c.what;
    }
    // The plain calls see a failure as a cancel.
    HeadlessUi ui;
    ui.queue({ ShownItem::Kind::Save, 0, u"/tmp/x", false, 0x3002 });
    EXPECT_FALSE(ui.saveFile({ u"Text|*.txt", u"Save" }));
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
