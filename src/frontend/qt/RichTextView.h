#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QAbstractScrollArea>
#include <QPointF>

#include "frontend/qt/RichTextLayout.h"
#include "richtext/RichText.h"
#include "richtext/RichTextClient.h"

namespace vm::frontend::qt {

/// A widget that shows and edits a RichText model: it paints with RichTextPainter on
/// the model's BackColor, keeps the model's SelStart/SelLength as its selection, scrolls
/// both ways (lines never wrap) and follows Locked, Enabled, Visible, Font.Size and
/// MousePointer.
///
/// Input goes to the hooks first, so that a form binding can raise the control's events
/// (MouseDown, MouseUp, Click, KeyDown, KeyPress, KeyUp) before the default handling:
/// - mouse: left press places the caret (Shift extends), drag selects; other buttons do
///   nothing by default;
/// - keys: arrows, Home/End (Ctrl: whole text), PageUp/PageDown, with Shift to select;
///   Ctrl+C copies, Ctrl+A selects all; when not locked, typed characters replace the
///   selection, Enter types CR LF, Backspace and Delete remove a step (CR LF is one),
///   Ctrl+V pastes and Ctrl+X cuts;
/// - the clipboard holds lines ended by LF: copying turns CR LF into LF, pasting turns a
///   lone LF into CR LF, so a copy pasted back gives the same units.
///
/// The pointer is the I-beam, or a cross while MousePointer is 99 (the custom pointer:
/// Ctrl+click zooms, and a cross marks the point that is clicked). While the model is
/// not Enabled the widget takes no input. Changes made by code (Visible, the scroll bars,
/// scrolling to a selection) are applied when control returns to the event loop, so that
/// the many changes of the rendering passes neither flicker nor move the focus.
///
/// The view registers itself as the model's client for its lifetime; the model must
/// outlive it.
class RichTextView : public QAbstractScrollArea, public richtext::RichTextClient {
    Q_OBJECT

public:
    /// A mouse button event; `twips` is the point relative to the widget's top left.
    struct MouseInput {
        Qt::MouseButton button = Qt::NoButton;
        Qt::KeyboardModifiers modifiers;
        QPointF twips;
    };
    /// A key event; `key` is the Qt::Key, which the binding maps to its key codes.
    struct KeyInput {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    };
    /// Called before the default handling. Empty hooks are skipped.
    struct Hooks {
        /// Left, right and middle presses; the default handling follows.
        std::function<void(const MouseInput&)> mousePressed;
        std::function<void(const MouseInput&)> mouseReleased;
        /// After mouseReleased, for a left press and release on the view.
        std::function<void()> clicked;
        /// Every key press, modifiers alone included; true means handled: no default.
        std::function<bool(const KeyInput&)> keyPressed;
        /// Key releases, auto-repeat excluded.
        std::function<void(const KeyInput&)> keyReleased;
        /// A character about to be typed (Enter is 13, Backspace 8), even when locked;
        /// returns the character to type instead, 0 to type nothing.
        std::function<char16_t(char16_t)> characterTyped;
    };

    explicit RichTextView(richtext::RichText& model, QWidget* parent = nullptr);
    ~RichTextView() override;

    richtext::RichText& model() { return m_model; }
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    /// Where the text is drawn in the viewport: the margin between it and the edges.
    static constexpr int marginPixels = 2;

    void textChanged() override;
    void selectionChanged() override;
    void formatChanged(int32_t start, int32_t length) override;
    void viewStateChanged() override;
    void scrolledToLine(int32_t line) override;

    /// Blocks of text the view has measured since it was made (see RichTextLayout): the
    /// work of laying the text out, which a change to a few lines keeps small.
    int64_t blocksMeasured() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Extend { No, Yes };

    const RichTextLayout& layout();
    void invalidateLayout();
    void updateScrollBars();
    void updateHorizontalRange();
    int firstLine();
    void scheduleRefresh(bool scrollToCaret);
    void refresh();
    void applyViewState();
    void syncFromModel();

    int32_t positionAt(QPointF viewportPoint);
    MouseInput mouseInput(const QMouseEvent& event) const;
    void select(int32_t anchor, int32_t caret);
    void moveCaret(int32_t to, Extend extend);
    void moveVertically(int lines, Extend extend);
    void ensureCaretVisible();
    int visibleLineCount();

    bool navigate(const QKeyEvent& event);
    bool useClipboard(const QKeyEvent& event);
    bool edit(const QKeyEvent& event);
    void type(char16_t character);
    void removeStep(int32_t from, int32_t to);

    richtext::RichText& m_model;
    Hooks m_hooks;
    std::optional<RichTextLayout> m_layout;
    int64_t m_blocksMeasuredBefore = 0;  // by the layouts made before m_layout
    int32_t m_anchor = 0;
    int32_t m_caret = 0;
    std::optional<double> m_goalX;  // pixels; kept while moving up and down
    bool m_writingSelection = false;
    bool m_leftPressed = false;
    bool m_refreshPending = false;
    bool m_scrollToCaretPending = false;
    std::optional<int32_t> m_lineOnTop;  // asked for by the model, after the caret is shown
    bool m_appliedVisible = true;  // the model's Visible as last given to the widget
};

}  // namespace vm::frontend::qt
