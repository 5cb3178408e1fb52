#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"
#include "frontend/qt/PaperView.h"
#include "frontend/qt/RichTextView.h"
#include "frontend/qt/WindowPlacementStore.h"
#include "state/ModuleState.h"
#include "support/TempRoot.h"
#include "viewer/FrmReport.h"

using namespace vm;
using frontend::qt::FormWindow;

namespace {

std::string pagesFile(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Page " + std::to_string(i)
            + " \x1b"
              "Ebold\x1b"
              "F\r\n\f";
    return text;
}

class QtReportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frontend::qt::installDesktop();
        state::moduleState() = {};
        state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
        std::filesystem::create_directories(root.path() / "c/temp1");
    }
    void TearDown() override
    {
        auto& application = forms::Application::current();
        while (!application.forms().empty())
            application.forms().front().form->unload();
        frontend::qt::processPendingEvents();
        application.collect();
    }

    // Opens a report window the way PreviewReport does and returns its Qt window.
    FormWindow& open(int pages) { return openFile(pagesFile(pages)); }

    FormWindow& openFile(const std::string& contents)
    {
        const auto file = root.path() / "report.prn";
        std::ofstream(file, std::ios::binary) << contents;
        state::moduleState().ReportPath = automation::fromUtf8(file.string());
        m_form = viewer::FrmReport::create(
            settings::Edition::Current, viewer::requestWithHostOptions(state::moduleState().ReportPath));
        m_form->show();
        frontend::qt::processPendingEvents();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = dynamic_cast<FormWindow*>(widget); window && &window->form() == m_form.get())
                return *window;
        }
        throw std::runtime_error("the report window was not presented");
    }

    QWidget& widget(FormWindow& window, const char16_t* name, std::optional<int> index = std::nullopt)
    {
        QWidget* found = window.widgetOf(m_form->control(name, index));
        if (!found)
            throw std::runtime_error("no widget for " + automation::toUtf8(name));
        return *found;
    }

    test::TempRoot root;
    std::shared_ptr<viewer::FrmReport> m_form;
};

}  // namespace

TEST_F(QtReportWindow, ControlsStandWhereTheModelPutsThem)
{
    auto& window = open(3);
    const double twipsPerPixel = FormWindow::twipsPerPixel();
    for (auto name : { u"CmdFst", u"CmdNxt", u"JeExit", u"Rt1", u"Frame8" }) {
        const auto& control = m_form->control(name);
        const QRect geometry = widget(window, name).geometry();
        EXPECT_EQ(geometry.x(), qRound(control.left() / twipsPerPixel)) << automation::toUtf8(name);
        EXPECT_EQ(geometry.y(), qRound(control.top() / twipsPerPixel)) << automation::toUtf8(name);
        EXPECT_EQ(geometry.width(), qRound(control.width() / twipsPerPixel)) << automation::toUtf8(name);
    }
    EXPECT_EQ(static_cast<QPushButton&>(widget(window, u"CmdNxt")).text(), "&Next");
    EXPECT_FALSE(widget(window, u"Frame1").isVisible());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(QtReportWindow, ClickingNextShowsPageTwo)
{
    auto& window = open(3);
    QTest::mouseClick(&widget(window, u"CmdNxt"), Qt::LeftButton);
    EXPECT_EQ(m_form->CurrentPage, 1);
    auto& view = static_cast<frontend::qt::RichTextView&>(widget(window, u"Rt1"));
    EXPECT_EQ(view.model().text().substr(0, 6), u"Page 2");
    EXPECT_EQ(m_form->control(u"LbPageNo").caption(), u"Page 2/3");
    EXPECT_TRUE(widget(window, u"CmdBck").isEnabled());
}

TEST_F(QtReportWindow, TypingIntoTheGotoBoxGoesThroughTheKeyFilter)
{
    auto& window = open(10);
    auto& box = static_cast<QLineEdit&>(widget(window, u"Text2"));
    box.setFocus();
    QTest::keyClicks(&box, "7x");
    EXPECT_EQ(box.text(), "7");
    EXPECT_EQ(m_form->control(u"Text2").text(), u"7");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(m_form->CurrentPage, 6);
}

// The search box edits as Qt's line edit does, while the model keeps the text: the caret
// stands where typing goes, Delete deletes, Home, End, Shift and Ctrl+A select.
TEST_F(QtReportWindow, TextBoxesEditAsALineEditDoes)
{
    auto& window = open(2);
    auto& box = static_cast<QLineEdit&>(widget(window, u"Text4"));
    const auto& model = m_form->control(u"Text4");
    box.setFocus();
    struct Step {
        const char* what;
        std::function<void()> keys;
        const char16_t* text;
        int selStart, selLength;
    };
    const Step steps[] = {
        { "type", [&] { QTest::keyClicks(&box, "abcd"); }, u"abcd", 4, 0 },
        { "Home", [&] { QTest::keyClick(&box, Qt::Key_Home); }, u"abcd", 0, 0 },
        { "type at the caret", [&] { QTest::keyClicks(&box, "X"); }, u"Xabcd", 1, 0 },
        { "Delete", [&] { QTest::keyClick(&box, Qt::Key_Delete); }, u"Xbcd", 1, 0 },
        { "End, Backspace",
            [&] {
                QTest::keyClick(&box, Qt::Key_End);
                QTest::keyClick(&box, Qt::Key_Backspace);
            },
            u"Xbc", 3, 0 },
        { "Shift+Home", [&] { QTest::keyClick(&box, Qt::Key_Home, Qt::ShiftModifier); }, u"Xbc", 0, 3 },
        { "type over the selection", [&] { QTest::keyClicks(&box, "Z"); }, u"Z", 1, 0 },
        { "Ctrl+A, type",
            [&] {
                QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(&box, "Q");
            },
            u"Q", 1, 0 },
    };
    for (const auto& step : steps) {
        step.keys();
        EXPECT_EQ(model.text(), step.text) << step.what;
        EXPECT_EQ(box.text(), QString::fromStdU16String(step.text)) << step.what;
        EXPECT_EQ(automation::CLng(model.get(u"SelStart")), step.selStart) << step.what;
        EXPECT_EQ(automation::CLng(model.get(u"SelLength")), step.selLength) << step.what;
        const int caret = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
        EXPECT_EQ(caret, step.selStart) << step.what;
    }
}

// The access keys of the captions ("&Next" is Alt+N) press their buttons, as a click does.
TEST_F(QtReportWindow, AccessKeysPressTheirButtons)
{
    auto& window = open(4);
    QApplication::setActiveWindow(&window);
    struct Step {
        Qt::Key key;
        int page;
    };
    for (const auto& step :
        { Step { Qt::Key_N, 1 }, Step { Qt::Key_L, 3 }, Step { Qt::Key_B, 2 }, Step { Qt::Key_F, 0 } }) {
        QTest::keyClick(&window, step.key, Qt::AltModifier);
        // A button pressed by its access key shows itself down for a moment, then clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_form->CurrentPage == step.page; }, 2000))
            << QKeySequence(step.key).toString().toStdString();
    }
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_form->isLoaded(); }, 2000));
}

// While the page is not being edited, PageDown and PageUp turn it, Ctrl+Home and Ctrl+End
// go to the first and last page, and the wheel turned past the end of a page turns it;
// in edit mode the keys move the caret.
TEST_F(QtReportWindow, PagingByKeyboardAndWheel)
{
    auto& window = open(4);
    auto& view = static_cast<frontend::qt::RichTextView&>(widget(window, u"Rt1"));
    view.setFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    const Step steps[] = {
        { Qt::Key_PageDown, Qt::NoModifier, 1 },
        { Qt::Key_PageDown, Qt::NoModifier, 2 },
        { Qt::Key_PageUp, Qt::NoModifier, 1 },
        { Qt::Key_End, Qt::ControlModifier, 3 },
        { Qt::Key_PageDown, Qt::NoModifier, 3 },  // the last page stays
        { Qt::Key_Home, Qt::ControlModifier, 0 },
    };
    for (const auto& step : steps) {
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_EQ(m_form->CurrentPage, step.page) << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), view.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    wheel(-120);  // the short page ends at once
    EXPECT_EQ(m_form->CurrentPage, 1);
    wheel(120);
    EXPECT_EQ(m_form->CurrentPage, 0);

    // "Edit" unlocks the page: PageDown is the caret's again.
    QTest::mouseClick(&widget(window, u"Check2"), Qt::LeftButton);
    ASSERT_FALSE(automation::CBool(m_form->control(u"Rt1").get(u"Locked")));
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(m_form->CurrentPage, 0);
}

TEST_F(QtReportWindow, TabMovesBetweenControls)
{
    auto& window = open(2);
    QApplication::setActiveWindow(&window);
    auto& search = widget(window, u"Text4");
    search.setFocus();
    ASSERT_TRUE(search.hasFocus());
    QTest::keyClick(&search, Qt::Key_Tab);
    EXPECT_FALSE(search.hasFocus());
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(search.hasFocus());
}

// Every control the model disables looks and behaves disabled: the orientation options
// of the print panel, which nothing reads, cannot be clicked.
TEST_F(QtReportWindow, ControlsTheModelDisablesAreDisabled)
{
    auto& window = open(2);
    // The print panel, without the message that no printer is chosen.
    m_form->control(u"Frame1").setVisible(true);
    frontend::qt::processPendingEvents();
    for (int i = 0; i < 2; ++i) {
        auto& option = widget(window, u"OpPL", i);
        ASSERT_TRUE(option.isVisible()) << i;
        EXPECT_FALSE(option.isEnabled()) << i;
        QTest::mouseClick(&option, Qt::LeftButton);
        EXPECT_EQ(m_form->control(u"OpPL", i).value(), 0) << i;
    }
}

// The "Window" link of the bottom bar opens the page in the HTML preview window: the
// click once went to the frame around the link.
TEST_F(QtReportWindow, TheWindowLinkOpensThePreviewWindow)
{
    auto& window = open(2);
    QTest::mouseClick(&widget(window, u"Label8"), Qt::LeftButton);
    frontend::qt::processPendingEvents();
    bool shown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* other = dynamic_cast<FormWindow*>(top);
        shown = shown || (other && other != &window && other->isVisible());
    }
    EXPECT_TRUE(shown);
}

TEST_F(QtReportWindow, CheckBoxesFollowTheModel)
{
    auto& window = open(2);
    auto& edit = static_cast<QCheckBox&>(widget(window, u"Check2"));
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(m_form->control(u"Check2").value(), 1);
    EXPECT_TRUE(edit.isChecked());
    // The mouse-down of "Edit" clears "Vsual", and the widget follows the model.
    EXPECT_FALSE(static_cast<QCheckBox&>(widget(window, u"Check1")).isChecked());
}

TEST_F(QtReportWindow, BoldTextIsPaintedInTheBoldColour)
{
    auto& window = open(1);
    auto& view = widget(window, u"Rt1");
    view.resize(600, 200);
    frontend::qt::processPendingEvents();
    const QImage picture = view.grab().toImage();
    int boldPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.red() == 128 && pixel.green() == 0 && pixel.blue() == 0)
                ++boldPixels;
        }
    }
    EXPECT_GT(boldPixels, 10);
}

TEST_F(QtReportWindow, AMaximisedWindowKeepsTheDesktopsSizeAndFollowsWindowState)
{
    auto& window = open(2);
    EXPECT_TRUE(window.isMaximized());
    const QSize maximised = window.size();
    m_form->self().set(u"Width", 6000.0);
    frontend::qt::processPendingEvents();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.size(), maximised);

    // Restored by the person: the model hears of it, and its size then applies.
    window.showNormal();
    frontend::qt::processPendingEvents();
    EXPECT_EQ(automation::CInt(m_form->self().get(u"WindowState")), 0);
    m_form->self().set(u"Width", 6000.0);
    frontend::qt::processPendingEvents();
    EXPECT_EQ(window.width(), qRound(6000 / FormWindow::twipsPerPixel()));

    m_form->self().set(u"WindowState", int16_t { 2 });
    frontend::qt::processPendingEvents();
    EXPECT_TRUE(window.isMaximized());
}

// Restored, the report window (which opens maximised) takes a usable size on the screen,
// not the 100 x 30 pixels of a window that never had a normal size; where the person
// leaves it is where it restores to at the next start.
TEST_F(QtReportWindow, RestoringGivesAUsableSizeThatIsRememberedForTheNextStart)
{
    auto* window = &open(2);
    ASSERT_TRUE(window->isMaximized());
    window->showNormal();
    frontend::qt::processPendingEvents();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->geometry()))
        << window->geometry().width() << "x" << window->geometry().height();
    EXPECT_GE(window->width(), 320);
    EXPECT_GE(window->height(), 200);

    const QRect chosen(screen.left() + 40, screen.top() + 30, 700, 450);
    window->setGeometry(chosen);
    frontend::qt::processPendingEvents();
    QTest::mouseClick(&widget(*window, u"JeExit"), Qt::LeftButton);
    frontend::qt::processPendingEvents();
    ASSERT_FALSE(m_form->isLoaded());

    window = &open(2);
    EXPECT_TRUE(window->isMaximized());
    window->showNormal();
    frontend::qt::processPendingEvents();
    EXPECT_EQ(window->geometry(), chosen);
}

TEST(WindowPlacement, AWindowIsPlacedWholeOnTheScreenAtAUsableSize)
{
    const QRect screen(0, 0, 1024, 740);
    struct Case {
        const char* what;
        QRect wanted, placed;
    };
    const Case cases[] = {
        { "fits", QRect(100, 50, 700, 450), QRect(100, 50, 700, 450) },
        { "larger than the screen", QRect(0, 0, 1920, 1080), QRect(128, 92, 768, 555) },
        { "off the screen", QRect(3000, 2000, 700, 450), QRect(162, 145, 700, 450) },
        { "too small", QRect(10, 10, 100, 30), QRect(10, 10, 320, 200) },
        { "over the right edge", QRect(600, 100, 700, 450), QRect(324, 100, 700, 450) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(frontend::qt::placedOnScreen(c.wanted, screen), c.placed) << c.what;
}

// At 1024 x 768 the colour panel stands inside the window, and opened after the print
// panel it comes on top of it.
TEST_F(QtReportWindow, PanelsStayInsideANarrowWindowAndOpenOnTop)
{
    auto& window = open(2);
    window.showNormal();
    window.resize(1024, 700);
    frontend::qt::processPendingEvents();
    m_form->control(u"Frame1").setVisible(true);
    m_form->control(u"Frame6").setVisible(true);
    frontend::qt::processPendingEvents();
    auto& colours = widget(window, u"Frame6");
    auto& print = widget(window, u"Frame1");
    EXPECT_LE(colours.geometry().right(), window.width() - 1);
    EXPECT_LE(print.geometry().right(), window.width() - 1);
    const QRect both = colours.geometry() & print.geometry();
    ASSERT_FALSE(both.isEmpty());
    QWidget* onTop = window.childAt(both.center());
    EXPECT_TRUE(onTop == &colours || colours.isAncestorOf(onTop));
}

// The search box marks every match in the page; the view used to lay the whole page out
// again for each match, which made a search of thousands of matches take seconds.
TEST_F(QtReportWindow, SearchingManyMatchesDoesNotLayThePageOutForEachMatch)
{
    const int lines = 2000;
    std::string page;
    for (int line = 0; line < lines; ++line)
        page += "total 1, total 2, total 3, total 4\r\n";
    auto& window = openFile(page);
    auto& view = static_cast<frontend::qt::RichTextView&>(widget(window, u"Rt1"));
    view.repaint();
    const int64_t before = view.blocksMeasured();
    auto& box = static_cast<QLineEdit&>(widget(window, u"Text4"));
    box.setFocus();
    QTest::keyClicks(&box, "total");
    QTest::keyClick(&box, Qt::Key_Return);
    view.repaint();

    const auto& marked = view.model();
    const int32_t lastMatch = marked.lineIndex(lines - 1) + 27;
    EXPECT_EQ(marked.formatAt(lastMatch).color, automation::CLng(m_form->control(u"TXt", 5).get(u"BackColor")));
    EXPECT_EQ(marked.selStart(), lastMatch);
    // The lines on screen laid out again, not the page: not once, let alone per match.
    EXPECT_LT(view.blocksMeasured() - before, lines / 4);
}

// "Paper view" shows the page as the printer engine prints it, over the page view and in
// its place, following the pages; the keys stay with the page view.
TEST_F(QtReportWindow, PaperViewShowsThePrintedPageAndFollowsThePages)
{
    auto& window = openFile("\x1B"
                            "E"
                            "FIRST PAGE\r\n\fsecond page\r\n\f");
    auto* paper = window.findChild<frontend::qt::PaperView*>();
    ASSERT_NE(paper, nullptr);
    EXPECT_FALSE(paper->isVisible());

    QTest::mouseClick(&widget(window, u"ChPaper"), Qt::LeftButton);
    frontend::qt::processPendingEvents();
    ASSERT_TRUE(paper->isVisible());
    EXPECT_EQ(paper->geometry(), widget(window, u"Rt1").geometry());
    const QImage first = paper->widget()->grab().toImage();

    QTest::keyClick(&widget(window, u"Rt1"), Qt::Key_PageDown);
    frontend::qt::processPendingEvents();
    EXPECT_EQ(m_form->CurrentPage, 1);
    const QImage second = paper->widget()->grab().toImage();
    EXPECT_NE(first, second);
    // Black ink on white paper: the page's text is painted.
    int ink = 0;
    for (int y = 0; y < second.height(); ++y)
        for (int x = 0; x < second.width(); ++x)
            ink += second.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ink, 20);

    QTest::mouseClick(&widget(window, u"ChPaper"), Qt::LeftButton);
    frontend::qt::processPendingEvents();
    EXPECT_FALSE(paper->isVisible());
}
