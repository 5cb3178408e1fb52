// Keyboard and clipboard handling of RichTextView.
#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include "frontend/qt/RichTextView.h"

namespace vm::frontend::qt {

namespace {

constexpr char16_t backspace = 8;
constexpr char16_t enter = 13;

bool isControl(char16_t unit)
{
    return unit < 0x20 || unit == 0x7F;
}

// The clipboard of the desktop holds LF line ends; the model holds CR LF.
QString toClipboard(std::u16string_view units)
{
    QString text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::u16string fromClipboard(const QString& text)
{
    std::u16string units;
    units.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            units += u'\r';
        units += unit;
    }
    return units;
}

}  // namespace

void RichTextView::keyPressEvent(QKeyEvent* event)
{
    if (m_hooks.keyPressed && m_hooks.keyPressed({ event->key(), event->modifiers() })) {
        event->accept();
        return;
    }
    if (navigate(*event) || useClipboard(*event) || edit(*event))
        event->accept();
    else
        event->ignore();
}

void RichTextView::keyReleaseEvent(QKeyEvent* event)
{
    if (m_hooks.keyReleased && !event->isAutoRepeat())
        m_hooks.keyReleased({ event->key(), event->modifiers() });
    event->ignore();
}

bool RichTextView::navigate(const QKeyEvent& event)
{
    const Extend extend = event.modifiers() & Qt::ShiftModifier ? Extend::Yes : Extend::No;
    const bool wholeText = event.modifiers() & Qt::ControlModifier;
    const bool collapse = extend == Extend::No && m_anchor != m_caret;
    const auto& lay = layout();
    const auto line = lay.line(lay.lineOf(m_caret));
    switch (event.key()) {
    case Qt::Key_Left:
        moveCaret(collapse ? std::min(m_anchor, m_caret) : lay.previousPosition(m_caret), extend);
        return true;
    case Qt::Key_Right:
        moveCaret(collapse ? std::max(m_anchor, m_caret) : lay.nextPosition(m_caret), extend);
        return true;
    case Qt::Key_Up: moveVertically(-1, extend); return true;
    case Qt::Key_Down: moveVertically(1, extend); return true;
    case Qt::Key_PageUp: moveVertically(-visibleLineCount(), extend); return true;
    case Qt::Key_PageDown: moveVertically(visibleLineCount(), extend); return true;
    case Qt::Key_Home: moveCaret(wholeText ? 0 : line.start, extend); return true;
    case Qt::Key_End: moveCaret(wholeText ? lay.length() : line.start + line.length, extend); return true;
    default: return false;
    }
}

bool RichTextView::useClipboard(const QKeyEvent& event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event.matches(QKeySequence::Copy)) {
        if (m_model.selLength() > 0)
            clipboard->setText(toClipboard(m_model.selText()));
        return true;
    }
    if (event.matches(QKeySequence::SelectAll)) {
        m_goalX.reset();
        select(0, m_model.length());
        return true;
    }
    if (event.matches(QKeySequence::Cut)) {
        if (!m_model.locked() && m_model.selLength() > 0) {
            clipboard->setText(toClipboard(m_model.selText()));
            m_model.setSelText(u"");
            ensureCaretVisible();
        }
        return true;
    }
    if (event.matches(QKeySequence::Paste)) {
        if (!m_model.locked()) {
            m_model.setSelText(fromClipboard(clipboard->text()));
            ensureCaretVisible();
        }
        return true;
    }
    return false;
}

bool RichTextView::edit(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: type(enter); return true;
    case Qt::Key_Backspace: type(backspace); return true;
    case Qt::Key_Delete:
        if (!m_model.locked())
            removeStep(m_caret, layout().nextPosition(m_caret));
        return true;
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); }))
        return false;
    for (const QChar c : text)
        type(c.unicode());
    return true;
}

void RichTextView::type(char16_t character)
{
    if (m_hooks.characterTyped)
        character = m_hooks.characterTyped(character);
    if (character == 0 || m_model.locked())
        return;
    if (character == backspace)
        removeStep(layout().previousPosition(m_caret), m_caret);
    else if (character == enter)
        m_model.setSelText(u"\r\n");
    else if (!isControl(character))
        m_model.setSelText(std::u16string(1, character));
    ensureCaretVisible();
}

// Removes the selection, or when nothing is selected the step from .. to.
void RichTextView::removeStep(int32_t from, int32_t to)
{
    if (m_anchor == m_caret) {
        if (from == to)
            return;
        select(from, to);
    }
    m_model.setSelText(u"");
    ensureCaretVisible();
}

}  // namespace vm::frontend::qt
