#include "frontend/qt/ReportWindowKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include "automation/Conversions.h"
#include "frontend/qt/GuardedEvent.h"
#include "frontend/qt/InputMapping.h"
#include "frontend/qt/RichTextView.h"

namespace vm::frontend::qt {

namespace {

// The page buttons of the report window.
constexpr const char16_t* FirstPage = u"CmdFst";
constexpr const char16_t* PreviousPage = u"CmdBck";
constexpr const char16_t* NextPage = u"CmdNxt";
constexpr const char16_t* LastPage = u"CmdLast";

const char16_t* pageButtonFor(const QKeyEvent& key)
{
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_PageDown: return control ? nullptr : NextPage;
    case Qt::Key_PageUp: return control ? nullptr : PreviousPage;
    case Qt::Key_Home: return control ? FirstPage : nullptr;
    case Qt::Key_End: return control ? LastPage : nullptr;
    default: return nullptr;
    }
}

}  // namespace

ReportWindowKeys::ReportWindowKeys(forms::Form& form, RichTextView& view)
    : QObject(&view)
    , m_form(form)
    , m_view(view)
{
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    // The find bar's keys work wherever the focus is in the window: each goes to the
    // page as if typed there, which opens the bar or finds again.
    const std::pair<QKeySequence, std::pair<int16_t, int16_t>> findKeys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_F), { keyCodeOf(Qt::Key_F), forms::shift::Ctrl } },
        { QKeySequence(Qt::Key_F3), { keyCodeOf(Qt::Key_F3), 0 } },
        { QKeySequence(Qt::SHIFT | Qt::Key_F3), { keyCodeOf(Qt::Key_F3), forms::shift::Shift } },
    };
    for (const auto& [sequence, key] : findKeys) {
        auto* shortcut = new QShortcut(sequence, view.window());
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            guarded([&] {
                std::vector<automation::Variant> args { automation::Variant(key.first),
                    automation::Variant(key.second) };
                m_form.control(u"Rt1").raise(u"KeyDown", args);
            });
        });
    }
}

bool ReportWindowKeys::editing() const
{
    return !automation::CBool(m_form.control(u"Rt1").get(u"Locked"));
}

bool ReportWindowKeys::press(const char16_t* name)
{
    forms::Control& button = m_form.control(name);
    if (!button.visible() || !button.enabled())
        return false;
    guarded([&] { button.raise(u"Click"); });
    return true;
}

bool ReportWindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == &m_view && !editing()) {
        if (const char16_t* button = pageButtonFor(static_cast<QKeyEvent&>(*event))) {
            press(button);
            return true;
        }
    }
    if (event->type() == QEvent::Wheel && watched == m_view.viewport()) {
        // A page that still scrolls scrolls; at its end the wheel turns it.
        const int steps = static_cast<QWheelEvent&>(*event).angleDelta().y();
        const QScrollBar* bar = m_view.verticalScrollBar();
        if (steps < 0 && bar->value() >= bar->maximum())
            return press(NextPage);
        if (steps > 0 && bar->value() <= bar->minimum())
            return press(PreviousPage);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vm::frontend::qt
