#include "frontend/qt/RichTextView.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "frontend/qt/RichTextPainter.h"

namespace vm::frontend::qt {

namespace {

constexpr int customPointer = 99;
constexpr double twipsPerInch = 1440;
constexpr int horizontalStepPixels = 16;

}  // namespace

RichTextView::RichTextView(richtext::RichText& model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
    , m_appliedVisible(model.visible())
{
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(horizontalStepPixels);
    verticalScrollBar()->setSingleStep(1);
    m_model.setClient(this);
    syncFromModel();
    applyViewState();
    if (!m_appliedVisible)
        hide();
    scheduleRefresh(false);
}

RichTextView::~RichTextView()
{
    m_model.setClient(nullptr);
}

void RichTextView::textChanged()
{
    invalidateLayout();
    syncFromModel();
    scheduleRefresh(true);
}

void RichTextView::selectionChanged()
{
    viewport()->update();
    if (m_writingSelection)
        return;
    syncFromModel();
    scheduleRefresh(true);
}

void RichTextView::formatChanged(int32_t start, int32_t length)
{
    // Only the lines of the change are measured anew, and only once they are shown.
    if (m_layout)
        m_layout->invalidate(start, length);
    viewport()->update();
    scheduleRefresh(false);
}

void RichTextView::viewStateChanged()
{
    applyViewState();
    invalidateLayout();
    scheduleRefresh(false);
}

void RichTextView::scrolledToLine(int32_t line)
{
    m_lineOnTop = line;
    scheduleRefresh(false);
}

const RichTextLayout& RichTextView::layout()
{
    if (!m_layout)
        m_layout.emplace(m_model, *viewport());
    return *m_layout;
}

void RichTextView::invalidateLayout()
{
    if (m_layout)
        m_blocksMeasuredBefore += m_layout->blocksMeasured();
    m_layout.reset();
    viewport()->update();
}

int64_t RichTextView::blocksMeasured() const
{
    return m_blocksMeasuredBefore + (m_layout ? m_layout->blocksMeasured() : 0);
}

int RichTextView::firstLine()
{
    return std::clamp(verticalScrollBar()->value(), 0, layout().lineCount() - 1);
}

// Coalesces the notifications of many model changes into one update of the widget.
void RichTextView::scheduleRefresh(bool scrollToCaret)
{
    m_scrollToCaretPending = m_scrollToCaretPending || scrollToCaret;
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &RichTextView::refresh, Qt::QueuedConnection);
}

void RichTextView::refresh()
{
    m_refreshPending = false;
    if (m_model.visible() != m_appliedVisible) {
        m_appliedVisible = m_model.visible();
        setVisible(m_appliedVisible);
    }
    updateScrollBars();
    if (m_scrollToCaretPending)
        ensureCaretVisible();
    m_scrollToCaretPending = false;
    if (m_lineOnTop) {
        verticalScrollBar()->setValue(*m_lineOnTop);
        m_lineOnTop.reset();
    }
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
    const auto& lay = layout();
    const double height = viewport()->height() - 2 * marginPixels;
    // The last first line that still fills the viewport down to the end of the text.
    int lastFirst = lay.lineCount() - 1;
    double below = lay.line(lastFirst).height;
    while (lastFirst > 0 && below + lay.line(lastFirst - 1).height <= height) {
        --lastFirst;
        below += lay.line(lastFirst).height;
    }
    verticalScrollBar()->setRange(0, lastFirst);
    verticalScrollBar()->setPageStep(visibleLineCount());
    updateHorizontalRange();
}

// The text's width as far as it was laid out: the lines shown and those shown before.
// Measuring every line for it would cost a large text its whole layout.
void RichTextView::updateHorizontalRange()
{
    visibleLineCount();
    const double width = layout().widestMeasured() + 2 * marginPixels + 1;
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(width)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int RichTextView::visibleLineCount()
{
    const auto& lay = layout();
    const double height = viewport()->height() - 2 * marginPixels;
    int count = 0;
    double bottom = 0;
    for (int index = firstLine(); index < lay.lineCount(); ++index) {
        bottom += lay.line(index).height;
        if (bottom > height)
            break;
        ++count;
    }
    return std::max(count, 1);
}

void RichTextView::ensureCaretVisible()
{
    updateScrollBars();
    const auto& lay = layout();
    const int line = lay.lineOf(m_caret);
    int first = verticalScrollBar()->value();
    const double height = viewport()->height() - 2 * marginPixels;
    if (line < first) {
        first = line;
    } else {
        // The highest first line from which the caret's line still shows whole.
        double span = lay.line(line).height;
        int top = line;
        while (top > first && span + lay.line(top - 1).height <= height)
            span += lay.line(--top).height;
        first = top;
    }
    verticalScrollBar()->setValue(first);

    const double x = lay.xOf(m_caret);
    const double width = viewport()->width() - 2 * marginPixels;
    updateHorizontalRange();
    const int left = horizontalScrollBar()->value();
    if (x < left)
        horizontalScrollBar()->setValue(static_cast<int>(std::floor(x)));
    else if (x + 1 > left + width)
        horizontalScrollBar()->setValue(static_cast<int>(std::ceil(x + 1 - width)));
}

int32_t RichTextView::positionAt(QPointF viewportPoint)
{
    const QPointF point = viewportPoint + QPointF(horizontalScrollBar()->value() - marginPixels, -marginPixels);
    return layout().positionAt(point, firstLine());
}

void RichTextView::select(int32_t anchor, int32_t caret)
{
    const auto length = m_model.length();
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
    m_goalX.reset();
    select(extend == Extend::Yes ? m_anchor : to, to);
    ensureCaretVisible();
}

void RichTextView::moveVertically(int lines, Extend extend)
{
    const auto& lay = layout();
    if (!m_goalX)
        m_goalX = lay.xOf(m_caret);
    const int target = std::clamp(lay.lineOf(m_caret) + lines, 0, lay.lineCount() - 1);
    const int32_t to = lay.positionAt(target, *m_goalX);
    select(extend == Extend::Yes ? m_anchor : to, to);
    ensureCaretVisible();
}

void RichTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), toColor(m_model.backColor()));
    const auto& lay = layout();
    PaintOptions options;
    options.firstLine = firstLine();
    options.origin = QPointF(marginPixels - horizontalScrollBar()->value(), marginPixels);
    paint(painter, lay, m_model.selStart(), m_model.selLength(), options);
    const int caretLine = lay.lineOf(m_caret);
    const bool caretShown = caretLine >= options.firstLine && caretLine < options.firstLine + visibleLineCount() + 1;
    if (hasFocus() && m_model.selLength() == 0 && caretShown) {
        // Inverted, so that the caret shows on any BackColor.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(lay.caretRect(m_caret, options.firstLine).translated(options.origin), Qt::white);
    }
    // Lines shown for the first time may be wider than any before.
    if (std::ceil(lay.widestMeasured() + 2 * marginPixels + 1) - viewport()->width() > horizontalScrollBar()->maximum())
        scheduleRefresh(false);
}

void RichTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void RichTextView::scrollContentsBy(int, int dy)
{
    if (dy != 0)
        updateHorizontalRange();
    viewport()->update();
}

RichTextView::MouseInput RichTextView::mouseInput(const QMouseEvent& event) const
{
    const QPointF pixels = event.position() + viewport()->pos();
    return { event.button(), event.modifiers(),
        QPointF(pixels.x() * twipsPerInch / logicalDpiX(), pixels.y() * twipsPerInch / logicalDpiY()) };
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    if (m_hooks.mousePressed)
        m_hooks.mousePressed(mouseInput(*event));
    if (event->button() != Qt::LeftButton)
        return;
    m_leftPressed = true;
    const int32_t to = positionAt(event->position());
    moveCaret(to, event->modifiers() & Qt::ShiftModifier ? Extend::Yes : Extend::No);
}

void RichTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_leftPressed)
        moveCaret(positionAt(event->position()), Extend::Yes);
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_hooks.mouseReleased)
        m_hooks.mouseReleased(mouseInput(*event));
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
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

}  // namespace vm::frontend::qt
