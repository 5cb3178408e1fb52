/*
 * A scroll area that shows a viewer::RichText model. It registers as the model's client and turns
 * the model's notifications into layout rebuilds, scroll-bar updates and repaints. The layout is
 * built on first use and cached until the text, a format or the view state changes. A queued
 * refresh gathers many notifications into one. The vertical scroll bar counts lines, its value
 * being the index of the first line shown, while the horizontal one counts pixels. Painting, hit
 * testing and caret scrolling all take their offsets from those two values plus marginPixels.
 */
#include "platform/qt/RichTextView.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/qt/RichTextPainter.h"

namespace vm::platform::qt {

namespace {

constexpr int customPointer = 99;
constexpr double twipsPerInch = 1440;
// Horizontal arrow steps are in pixels; the vertical step is one line, because the vertical range
// is in lines.
constexpr int horizontalStepPixels = 16;

}  // namespace

RichTextView::RichTextView(viewer::RichText& model, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_appliedVisible(model.visible())
{
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(horizontalStepPixels);
    verticalScrollBar()->setSingleStep(1);
    // The view registers before reading the model, so later notifications reach it; the destructor
    // unregisters, so the model never calls a destroyed view.
    m_model.setClient(this);
    syncFromModel();
    applyViewState();
    if (!m_appliedVisible)
        hide();
    // The call is queued, so the first scroll-bar update runs from the event loop after
    // construction and does not scroll to the caret.
    scheduleRefresh(false);
}

RichTextView::~RichTextView() { m_model.setClient(nullptr); }

void RichTextView::textChanged()
{
    invalidateLayout();
    // A text change takes the anchor and caret from the model again, which also drops the
    // remembered column for vertical moves.
    syncFromModel();
    scheduleRefresh(true);
}

void RichTextView::selectionChanged()
{
    viewport()->update();
    // When select() writes the model, start and length lose which end is the anchor. Syncing here
    // would move the caret to the selection's end and reset the goal column, so the view's own
    // writes only repaint.
    if (m_writingSelection)
        return;
    syncFromModel();
    scheduleRefresh(true);
}

void RichTextView::formatChanged(int32_t, int32_t)
{
    invalidateLayout();
    scheduleRefresh(false);
}

void RichTextView::viewStateChanged()
{
    applyViewState();
    invalidateLayout();
    scheduleRefresh(false);
}

const RichTextLayout& RichTextView::layout()
{
    // Built against the viewport, so its measurements match the widget that paints it.
    if (!m_layout)
        m_layout.emplace(m_model, *viewport());
    return *m_layout;
}

void RichTextView::invalidateLayout()
{
    m_layout.reset();
    viewport()->update();
}

// Coalesces the notifications of many model changes into one update of the widget.
void RichTextView::scheduleRefresh(bool scrollToCaret)
{
    // A request to scroll to the caret from any of the gathered calls survives until the refresh
    // runs.
    m_scrollToCaretPending = m_scrollToCaretPending || scrollToCaret;
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // The queued call runs after the current model update returns, so several notifications in a
    // row lead to one refresh.
    QMetaObject::invokeMethod(this, &RichTextView::refresh, Qt::QueuedConnection);
}

void RichTextView::refresh()
{
    m_refreshPending = false;
    if (m_model.visible() != m_appliedVisible) {
        m_appliedVisible = m_model.visible();
        // Visibility is applied only when it differs from what was applied last.
        setVisible(m_appliedVisible);
    }
    updateScrollBars();
    if (m_scrollToCaretPending)
        ensureCaretVisible();
    m_scrollToCaretPending = false;
}

void RichTextView::applyViewState()
{
    setEnabled(m_model.enabled());
    viewport()->setCursor(m_model.mousePointer() == customPointer ? Qt::CrossCursor : Qt::IBeamCursor);
    viewport()->update();
}

void RichTextView::syncFromModel()
{
    m_anchor = m_model.selStart();
    m_caret = m_model.selStart() + m_model.selLength();
    m_goalX.reset();
}

void RichTextView::updateScrollBars()
{
    const auto& lines = layout().lines();
    const double height = viewport()->height() - 2 * marginPixels;
    // The last first line that still fills the viewport down to the end of the text.
    auto lastFirst = static_cast<int>(lines.size()) - 1;
    double below = lines.back().height;
    while (lastFirst > 0 && below + lines[lastFirst - 1].height <= height) {
        --lastFirst;
        below += lines[lastFirst].height;
    }
    verticalScrollBar()->setRange(0, lastFirst);
    verticalScrollBar()->setPageStep(visibleLineCount());
    // The extra pixel leaves room for the caret after the last character, matching the x + 1 that
    // ensureCaretVisible keeps in view.
    const double width = layout().size().width() + 2 * marginPixels + 1;
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(width)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int RichTextView::visibleLineCount()
{
    const auto& lines = layout().lines();
    const int first = std::clamp(verticalScrollBar()->value(), 0, static_cast<int>(lines.size()) - 1);
    const double bottom = lines[first].top + viewport()->height() - 2 * marginPixels;
    int count = 0;
    for (int index = first; index < static_cast<int>(lines.size()); ++index) {
        if (lines[index].top + lines[index].height > bottom)
            break;
        ++count;
    }
    // At least one, so the page step is never zero when the first line is taller than the
    // viewport.
    return std::max(count, 1);
}

void RichTextView::ensureCaretVisible()
{
    // Updates the ranges first, so that setValue below is not clamped to a stale range after a
    // text change.
    updateScrollBars();
    const auto& lay = layout();
    const auto& lines = lay.lines();
    const int line = lay.lineOf(m_caret);
    int first = verticalScrollBar()->value();
    const double height = viewport()->height() - 2 * marginPixels;
    if (line < first)
        first = line;
    while (first < line && lines[line].top + lines[line].height - lines[first].top > height)
        ++first;
    verticalScrollBar()->setValue(first);

    const double x = lay.xOf(m_caret);
    const double width = viewport()->width() - 2 * marginPixels;
    const int left = horizontalScrollBar()->value();
    // The horizontal value is in layout pixels and compares directly with the caret's x; the +1
    // keeps a one-pixel caret inside the right edge.
    if (x < left)
        horizontalScrollBar()->setValue(static_cast<int>(std::floor(x)));
    else if (x + 1 > left + width)
        horizontalScrollBar()->setValue(static_cast<int>(std::ceil(x + 1 - width)));
}

QPointF RichTextView::toLayout(QPointF viewportPoint)
{
    const auto& lines = layout().lines();
    const int first = std::clamp(verticalScrollBar()->value(), 0, static_cast<int>(lines.size()) - 1);
    // The inverse of the origin paintEvent uses: it adds back the horizontal scroll and the first
    // shown line's top, less the margin on both axes.
    return viewportPoint + QPointF(horizontalScrollBar()->value() - marginPixels, lines[first].top - marginPixels);
}

void RichTextView::select(int32_t anchor, int32_t caret)
{
    const auto length = static_cast<int32_t>(m_model.text().size());
    // Both ends are clamped to the text, so callers may pass any position.
    m_anchor = std::clamp(anchor, 0, length);
    m_caret = std::clamp(caret, 0, length);
    // The model tells us of each step; those are our own changes, not new selections.
    m_writingSelection = true;
    m_model.setSelStart(std::min(m_anchor, m_caret));
    m_model.setSelLength(std::abs(m_caret - m_anchor));
    m_writingSelection = false;
}

void RichTextView::moveCaret(int32_t to, Extend extend)
{
    // Any jump other than a vertical move forgets the goal column.
    m_goalX.reset();
    select(extend == Extend::Yes ? m_anchor : to, to);
    ensureCaretVisible();
}

void RichTextView::moveVertically(int lines, Extend extend)
{
    const auto& lay = layout();
    // The goal column is kept across consecutive vertical moves, so passing a short line brings
    // the caret back to the first x. select() does not reset it, and selectionChanged ignores the
    // notifications select() causes.
    if (!m_goalX)
        m_goalX = lay.xOf(m_caret);
    const int target = std::clamp(lay.lineOf(m_caret) + lines, 0, static_cast<int>(lay.lines().size()) - 1);
    const auto& line = lay.lines()[target];
    // Aims at the middle of the target line's height, so positionAt lands on that line.
    const int32_t to = lay.positionAt(QPointF(*m_goalX, line.top + line.height / 2));
    select(extend == Extend::Yes ? m_anchor : to, to);
    ensureCaretVisible();
}

void RichTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), toColor(m_model.backColor()));
    const auto& lay = layout();
    PaintOptions options;
    options.firstLine = std::clamp(verticalScrollBar()->value(), 0, static_cast<int>(lay.lines().size()) - 1);
    options.origin = QPointF(marginPixels - horizontalScrollBar()->value(), marginPixels);
    paint(painter, lay, m_model.selStart(), m_model.selLength(), options);
    // Drawn only while focused and with nothing selected; the focus events repaint, so the caret
    // appears and disappears.
    if (hasFocus() && m_model.selLength() == 0) {
        const QPointF shift = options.origin - QPointF(0, lay.lines()[options.firstLine].top);
        // Inverted, so that the caret shows on any BackColor.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(lay.caretRect(m_caret).translated(shift), Qt::white);
    }
}

void RichTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Painting reads the scroll values itself, so scrolling only needs a repaint.
void RichTextView::scrollContentsBy(int, int) { viewport()->update(); }

RichTextView::MouseInput RichTextView::mouseInput(const QMouseEvent& event) const
{
    // Adding the viewport's offset gives widget coordinates, which are then turned into twips.
    // Example: at 96 DPI, 48 pixels become 48 × 1440 / 96 = 720.
    const QPointF pixels = event.position() + viewport()->pos();
    return {event.button(), event.modifiers(),
            QPointF(pixels.x() * twipsPerInch / logicalDpiX(), pixels.y() * twipsPerInch / logicalDpiY())};
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    // The hooks see every button, before the left-button selection handling.
    if (m_hooks.mousePressed)
        m_hooks.mousePressed(mouseInput(*event));
    if (event->button() != Qt::LeftButton)
        return;
    m_leftPressed = true;
    const int32_t to = layout().positionAt(toLayout(event->position()));
    moveCaret(to, event->modifiers() & Qt::ShiftModifier ? Extend::Yes : Extend::No);
}

void RichTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_leftPressed)
        moveCaret(layout().positionAt(toLayout(event->position())), Extend::Yes);
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_hooks.mouseReleased)
        m_hooks.mouseReleased(mouseInput(*event));
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
    // Clicked fires only for a left press followed by its release inside the viewport.
    if (m_hooks.clicked && viewport()->rect().contains(event->position().toPoint()))
        m_hooks.clicked();
}

void RichTextView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void RichTextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace vm::platform::qt
