/*
 * Drives a shown RichTextView over a RichText model with key and mouse events sent through
 * QApplication. It then checks the model's text and selection, the calls the hooks receive, the
 * clipboard, cursor shape, enabled and visible state, scroll bars and background. The fixture
 * gives the model "ab\r\ncd" (a0 b1 CR2 LF3 c4 d5) in a 300×200 view. setCaret sets the caret
 * through the model, then processes events so the view has caught up before the next key. Mouse
 * points come from pointOf, which is valid only while the view is scrolled to its top left.
 */
#include "frontend/qt/RichTextView.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace vm::frontend::qt {
namespace {

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Empty text is a key that types nothing, as navigation keys are.
    QString text = {};
};

void press(QWidget& widget, const Key& key)
{
    QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QApplication::sendEvent(&widget, &event);
}

void pressAll(QWidget& widget, const std::vector<Key>& keys)
{
    for (const auto& key : keys)
        press(widget, key);
}

Key character(char16_t c)
{
    // Key code 0 with only the character, as typed text arrives.
    return { 0, Qt::NoModifier, QString(QChar(c)) };
}

void mouse(RichTextView& view, QEvent::Type type, QPointF point, Qt::KeyboardModifiers modifiers,
    Qt::MouseButton button = Qt::LeftButton)
{
    // A release holds no buttons; a press or move holds the one given.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), button, held, modifiers);
    // Sent to the viewport, in whose coordinates the point is given.
    QApplication::sendEvent(view.viewport(), &event);
}

// The viewport point of the caret before `pos` when the view is scrolled to its top left.
QPointF pointOf(RichTextView& view, int32_t pos)
{
    // Laid out for the viewport as paint device, so positions match what the view draws.
    const RichTextLayout layout(view.model(), *view.viewport());
    const QRectF caret = layout.caretRect(pos);
    // The view's margin offsets the text on both axes.
    return QPointF(caret.left(), caret.center().y()) + QPointF(RichTextView::marginPixels, RichTextView::marginPixels);
}

class RichTextViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_model.setText(u"ab\r\ncd");
        m_view.resize(300, 200);
        m_view.show();
        QApplication::processEvents();
    }

    void setCaret(int32_t pos)
    {
        m_model.setSelStart(pos);
        QApplication::processEvents();
    }

    richtext::RichText m_model;
    // Declared after the model, so the view is built after it and destroyed before it.
    RichTextView m_view { m_model };
};

TEST_F(RichTextViewTest, TypingChangesOnlyAnUnlockedModel)
{
    struct Case {
        bool locked;
        std::u16string text;
    };
    // Unlocked, "xy" goes in at caret 1; locked, the text stays as set.
    const Case cases[] = { { false, u"axyb\r\ncd" }, { true, u"ab\r\ncd" } };
    for (const auto& c : cases) {
        m_model.setText(u"ab\r\ncd");
        m_model.setLocked(c.locked);
        setCaret(1);
        pressAll(m_view, { character(u'x'), character(u'y') });
        EXPECT_EQ(m_model.text(), c.text) << "locked " << c.locked;
    }
}

TEST_F(RichTextViewTest, EditingKeysTreatCrLfAsOneStep)
{
    struct Case {
        int32_t caret;
        Key key;
        std::u16string text;
        int32_t caretAfter;
    };
    // Return at 2 inserts CR LF and leaves the caret at 4. Backspace at 4 and Delete at 2 each
    // remove the whole CR LF. Backspace at 0 and Delete at the end, 6, change nothing.
    const Case cases[] = {
        { 2, { Qt::Key_Return }, u"ab\r\n\r\ncd", 4 },
        { 4, { Qt::Key_Backspace }, u"abcd", 2 },
        { 2, { Qt::Key_Delete }, u"abcd", 2 },
        { 0, { Qt::Key_Backspace }, u"ab\r\ncd", 0 },
        { 6, { Qt::Key_Delete }, u"ab\r\ncd", 6 },
    };
    m_model.setLocked(false);
    for (const auto& c : cases) {
        m_model.setText(u"ab\r\ncd");
        setCaret(c.caret);
        press(m_view, c.key);
        EXPECT_EQ(m_model.text(), c.text) << "case " << (&c - cases);
        EXPECT_EQ(m_model.selStart(), c.caretAfter) << "case " << (&c - cases);
    }
}

TEST_F(RichTextViewTest, KeysMoveAndExtendTheSelection)
{
    struct Case {
        int32_t caret;
        std::vector<Key> keys;
        int32_t selStart;
        int32_t selLength;
    };
    // Some traces: Right three times from 0 goes 1, 2, then 4 over CR LF. Shift+Up from 5 selects
    // 1..5, with selStart at the lower end. Shift+End from 1 stops at 2, before the CR. PageDown
    // in this short text lands at 4. Shift+Right then Left collapses to the selection's start, 1.
    // Ctrl+A carries the text "\x01" and selects all 6 units.
    const Case cases[] = {
        { 0, { { Qt::Key_Right, Qt::ShiftModifier }, { Qt::Key_Right, Qt::ShiftModifier } }, 0, 2 },
        { 0, { { Qt::Key_Right }, { Qt::Key_Right }, { Qt::Key_Right } }, 4, 0 },
        { 4, { { Qt::Key_Left, Qt::ShiftModifier } }, 2, 2 },
        { 1, { { Qt::Key_Down } }, 5, 0 },
        { 5, { { Qt::Key_Up, Qt::ShiftModifier } }, 1, 4 },
        { 1, { { Qt::Key_End, Qt::ShiftModifier } }, 1, 1 },
        { 5, { { Qt::Key_Home } }, 4, 0 },
        { 1, { { Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier } }, 1, 5 },
        { 5, { { Qt::Key_Home, Qt::ControlModifier } }, 0, 0 },
        { 0, { { Qt::Key_PageDown } }, 4, 0 },
        { 1, { { Qt::Key_Right, Qt::ShiftModifier }, { Qt::Key_Left } }, 1, 0 },
        { 0, { { Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01") } }, 0, 6 },
    };
    for (const auto& c : cases) {
        setCaret(c.caret);
        pressAll(m_view, c.keys);
        EXPECT_EQ(m_model.selStart(), c.selStart) << "case " << (&c - cases);
        EXPECT_EQ(m_model.selLength(), c.selLength) << "case " << (&c - cases);
    }
}

TEST_F(RichTextViewTest, MousePressReachesTheHookBeforeTheCaretMoves)
{
    std::vector<std::string> events;
    RichTextView::MouseInput seen;
    int32_t selStartSeen = -1;
    RichTextView::Hooks hooks;
    // Records the caret at the moment of the press, to show the hook runs before the view moves
    // it.
    hooks.mousePressed = [&](const RichTextView::MouseInput& input) {
        events.push_back("down");
        seen = input;
        selStartSeen = m_model.selStart();
    };
    hooks.mouseReleased = [&](const RichTextView::MouseInput&) { events.push_back("up"); };
    hooks.clicked = [&] { events.push_back("click"); };
    m_view.setHooks(hooks);

    const QPointF point = pointOf(m_view, 5);
    // The Control modifier reaches the hook unchanged, and the press still moves the caret.
    mouse(m_view, QEvent::MouseButtonPress, point, Qt::ControlModifier);
    mouse(m_view, QEvent::MouseButtonRelease, point, Qt::ControlModifier);

    EXPECT_EQ(events, (std::vector<std::string> { "down", "up", "click" }));
    EXPECT_EQ(seen.button, Qt::LeftButton);
    EXPECT_EQ(seen.modifiers, Qt::ControlModifier);
    EXPECT_EQ(selStartSeen, 0);
    EXPECT_EQ(m_model.selStart(), 5);
    // The hook's twips are measured from the view's origin, not the viewport's, so the viewport's
    // offset is added. Pixels then turn into twips at 1440 per inch of logical dpi.
    const QPointF pixels = point + m_view.viewport()->pos();
    EXPECT_NEAR(seen.twips.x(), pixels.x() * 1440 / m_view.logicalDpiX(), 1e-6);
    EXPECT_NEAR(seen.twips.y(), pixels.y() * 1440 / m_view.logicalDpiY(), 1e-6);
}

TEST_F(RichTextViewTest, MouseSelectsByDragAndShiftClick)
{
    setCaret(1);
    // Shift-click extends from caret 1 to 5: start 1, length 4.
    mouse(m_view, QEvent::MouseButtonPress, pointOf(m_view, 5), Qt::ShiftModifier);
    mouse(m_view, QEvent::MouseButtonRelease, pointOf(m_view, 5), Qt::ShiftModifier);
    EXPECT_EQ(m_model.selStart(), 1);
    EXPECT_EQ(m_model.selLength(), 4);

    mouse(m_view, QEvent::MouseButtonPress, pointOf(m_view, 0), Qt::NoModifier);
    // A drag from 0 to 2 selects those two units.
    mouse(m_view, QEvent::MouseMove, pointOf(m_view, 2), Qt::NoModifier);
    mouse(m_view, QEvent::MouseButtonRelease, pointOf(m_view, 2), Qt::NoModifier);
    EXPECT_EQ(m_model.selStart(), 0);
    EXPECT_EQ(m_model.selLength(), 2);
}

TEST_F(RichTextViewTest, RightButtonLeavesTheCaretToTheHook)
{
    Qt::MouseButton seen = Qt::NoButton;
    RichTextView::Hooks hooks;
    hooks.mousePressed = [&](const RichTextView::MouseInput& input) { seen = input.button; };
    m_view.setHooks(hooks);
    // A right-button press is reported to the hook, but the caret stays at 0.
    mouse(m_view, QEvent::MouseButtonPress, pointOf(m_view, 5), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(seen, Qt::RightButton);
    EXPECT_EQ(m_model.selStart(), 0);
}

TEST_F(RichTextViewTest, KeyHooksComeFirstAndDecideTyping)
{
    struct Case {
        bool handledByKeyHook;
        char16_t typedInstead;
        std::u16string text;
    };
    // If keyPressed returns false, characterTyped is asked, and the unit it returns is typed at 0.
    // 'Z' replaces 'x', while 0 and 1 type nothing. If keyPressed returns true, characterTyped is
    // never asked and nothing is typed.
    const Case cases[] = {
        { false, u'x', u"xab\r\ncd" },
        { false, u'Z', u"Zab\r\ncd" },
        { false, 0, u"ab\r\ncd" },
        { false, 1, u"ab\r\ncd" },
        { true, u'x', u"ab\r\ncd" },
    };
    m_model.setLocked(false);
    for (const auto& c : cases) {
        m_model.setText(u"ab\r\ncd");
        std::vector<int> keysSeen;
        std::vector<char16_t> charactersSeen;
        RichTextView::Hooks hooks;
        hooks.keyPressed = [&](const RichTextView::KeyInput& input) {
            keysSeen.push_back(input.key);
            return c.handledByKeyHook;
        };
        hooks.characterTyped = [&](char16_t typed) {
            charactersSeen.push_back(typed);
            return c.typedInstead;
        };
        m_view.setHooks(hooks);
        press(m_view, { Qt::Key_X, Qt::NoModifier, QStringLiteral("x") });
        // The key hook sees the key exactly once, whatever happens after.
        EXPECT_EQ(keysSeen, std::vector<int> { Qt::Key_X }) << "case " << (&c - cases);
        EXPECT_EQ(charactersSeen.size(), c.handledByKeyHook ? 0u : 1u) << "case " << (&c - cases);
        EXPECT_EQ(m_model.text(), c.text) << "case " << (&c - cases);
    }
}

TEST_F(RichTextViewTest, KeyReleaseReachesTheHookExceptAutoRepeat)
{
    std::vector<int> released;
    RichTextView::Hooks hooks;
    hooks.keyReleased = [&](const RichTextView::KeyInput& input) { released.push_back(input.key); };
    m_view.setHooks(hooks);
    // An auto-repeated release must not reach the hook; only the real release of Control does.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), /*autorep=*/true);
    QApplication::sendEvent(&m_view, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&m_view, &release);
    EXPECT_EQ(released, std::vector<int> { Qt::Key_Control });
}

TEST_F(RichTextViewTest, CopyAndPasteGoThroughTheClipboard)
{
    QClipboard* clipboard = QApplication::clipboard();
    m_model.setSelStart(0);
    m_model.setSelLength(6);
    // Ctrl+C with the control text "\x03"; the copy turns CR LF into LF for the clipboard.
    press(m_view, { Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03") });
    EXPECT_EQ(clipboard->text(), QStringLiteral("ab\ncd"));

    struct Case {
        bool locked;
        std::u16string text;
    };
    // Pasting "x\ny\rz" at the end turns the LF into CR LF but keeps the lone CR. A locked model
    // ignores the paste.
    const Case cases[] = { { false, u"ab\r\ncdx\r\ny\rz" }, { true, u"ab\r\ncd" } };
    for (const auto& c : cases) {
        m_model.setText(u"ab\r\ncd");
        m_model.setLocked(c.locked);
        setCaret(6);
        clipboard->setText(QStringLiteral("x\ny\rz"));
        press(m_view, { Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16") });
        EXPECT_EQ(m_model.text(), c.text) << "locked " << c.locked;
    }
}

TEST_F(RichTextViewTest, FollowsMousePointerAndEnabled)
{
    struct Case {
        int pointer;
        Qt::CursorShape shape;
    };
    // Pointer 99 gives a cross and 0 an I-beam. Both, like enabled, are read without processing
    // events.
    const Case cases[] = { { 99, Qt::CrossCursor }, { 0, Qt::IBeamCursor } };
    for (const auto& c : cases) {
        m_model.setMousePointer(c.pointer);
        EXPECT_EQ(m_view.viewport()->cursor().shape(), c.shape) << c.pointer;
    }
    m_model.setEnabled(false);
    EXPECT_FALSE(m_view.isEnabled());
    m_model.setEnabled(true);
    EXPECT_TRUE(m_view.isEnabled());
}

TEST_F(RichTextViewTest, PaintsOnTheBackColor)
{
    // The low byte is red and the next is green, so this is (255, 255, 0).
    const int32_t yellow = 255 + 256 * 255;
    m_model.setBackColor(yellow);
    const QImage image = m_view.viewport()->grab().toImage();
    // The bottom-right pixel lies away from the two short lines of text, so it shows only the
    // background.
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(255, 255, 0));
}

TEST_F(RichTextViewTest, HidingAndShowingWithinOneCallKeepsTheWidgetShown)
{
    // Hidden and shown again before any events are processed, the widget ends up shown. The state
    // is read only after processEvents.
    m_model.setVisible(false);
    m_model.setVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(m_view.isVisible());
    m_model.setVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(m_view.isVisible());
}

TEST_F(RichTextViewTest, LongLineScrollsSidewaysInsteadOfWrapping)
{
    m_model.setText(std::u16string(500, u'x'));
    QApplication::processEvents();
    // 500 columns are about 4500 pixels, so they scroll sideways while a single line needs no
    // vertical range.
    EXPECT_GT(m_view.horizontalScrollBar()->maximum(), 4000);
    EXPECT_EQ(m_view.verticalScrollBar()->maximum(), 0);

    // End moves the caret to 500 and scrolls fully right to show it.
    press(m_view, { Qt::Key_End });
    EXPECT_EQ(m_model.selStart(), 500);
    EXPECT_EQ(m_view.horizontalScrollBar()->value(), m_view.horizontalScrollBar()->maximum());
}

TEST_F(RichTextViewTest, SelectionSetByCodeScrollsIntoView)
{
    std::u16string text;
    for (int line = 0; line < 100; ++line)
        text += u"line\r\n";
    m_model.setText(text);
    QApplication::processEvents();
    ASSERT_GT(m_view.verticalScrollBar()->maximum(), 50);
    m_model.setSelStart(m_model.lineIndex(80));
    QApplication::processEvents();
    const int first = m_view.verticalScrollBar()->value();
    EXPECT_LE(first, 80);
    EXPECT_GT(first + m_view.verticalScrollBar()->pageStep(), 80);
}

// The page search marks the matches one by one (select, colour, embolden) and lets the
// events through after each: a match may cost the view the line it styles, not a layout
// of the whole text, which made many matches take quadratic time.
TEST_F(RichTextViewTest, MarkingManyMatchesDoesNotLayTheWholeTextOutForEach)
{
    const int lines = 250;
    std::u16string text;
    for (int line = 0; line < lines; ++line)
        text += u"total 1, total 2, total 3, total 4\r\n";
    m_model.setText(text);
    QApplication::processEvents();
    // Baseline after the initial layout, so only the marking is counted.
    const int64_t before = m_view.blocksMeasured();
    int matches = 0;
    // find returns −1 once no match is left; each search restarts one unit past the last match.
    for (int32_t at = m_model.find(u"total", 0, -1); at >= 0; at = m_model.find(u"total", at + 1, -1)) {
        m_model.setSelStart(at);
        m_model.setSelLength(5);
        m_model.setSelColor(0xFF);
        m_model.setSelBold(true);
        QApplication::processEvents();
        ++matches;
    }
    ASSERT_EQ(matches, 4 * lines);
    // The first match on the last line starts that line, so its format shows the marking reached
    // the end.
    EXPECT_EQ(m_model.formatAt(m_model.lineIndex(lines - 1)).color, 0xFF);
    // Each line laid out once as it scrolls by, and again for each match it holds.
    EXPECT_LE(m_view.blocksMeasured() - before, lines + 2 * matches);
}

}  // namespace
}  // namespace vm::frontend::qt
