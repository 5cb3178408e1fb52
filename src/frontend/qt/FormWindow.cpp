#include "frontend/qt/FormWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "frontend/qt/BrowserView.h"
#include "frontend/qt/FormPresenters.h"
#include "frontend/qt/GuardedEvent.h"
#include "frontend/qt/InputMapping.h"
#include "frontend/qt/Label3DWidget.h"
#include "frontend/qt/QtText.h"
#include "frontend/qt/RichTextBinding.h"
#include "frontend/qt/RichTextView.h"
#include "frontend/qt/WindowPlacementStore.h"
#include "platform/ui/Ui.h"

namespace vm::frontend::qt {

using forms::Control;
using forms::ControlKind;
using namespace automation;

namespace {

int px(double twips)
{
    return qRound(twips / FormWindow::twipsPerPixel());
}

double twips(double pixels)
{
    return pixels * FormWindow::twipsPerPixel();
}

QColor colour(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Labels show "&&" as "&" and take a single "&" as an access key, which they only
// underline; the text itself loses the marker.
QString labelText(const std::u16string& caption)
{
    QString text;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        text += QChar(caption[i]);
    }
    return text;
}

// The platform's Alignment: 0 left, 1 right, 2 centre; text stays centred vertically.
Qt::Alignment alignmentOf(const Control& control)
{
    switch (CInt(control.get(u"Alignment"))) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A form's BorderStyle values.
namespace border {
constexpr int None = 0;
constexpr int FixedSingle = 1;
constexpr int Sizable = 2;
constexpr int FixedToolWindow = 4;
constexpr int SizableToolWindow = 5;
}  // namespace border

bool sizable(const Control& self)
{
    const int style = CInt(self.get(u"BorderStyle"));
    return style == border::Sizable || style == border::SizableToolWindow;
}

Qt::WindowFlags frameFlags(const Control& self)
{
    const int style = CInt(self.get(u"BorderStyle"));
    if (style == border::None)
        return Qt::Window | Qt::FramelessWindowHint;
    // Naming every hint keeps the desktop from adding the buttons the form does not want.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (style >= border::FixedToolWindow)
        flags |= Qt::Tool;
    // Dialog and tool-window frames never have minimise or maximise boxes.
    if (style == border::FixedSingle || style == border::Sizable) {
        if (CBool(self.get(u"MinButton")))
            flags |= Qt::WindowMinimizeButtonHint;
        if (CBool(self.get(u"MaxButton")))
            flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Labels, frames, check boxes and option buttons are filled with their BackColor; buttons
// keep the desktop's face, and boxes and lists take it as their base. A 3D label with a
// model of its own paints its face itself, and an image is transparent.
bool fillsBackground(const Control& control, const QWidget* widget)
{
    switch (control.kind()) {
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: return true;
    case ControlKind::Label3D: return qobject_cast<const QLabel*>(widget) != nullptr;
    default: return false;
    }
}

bool isGeometry(std::u16string_view property)
{
    for (auto name : { u"Left", u"Top", u"Width", u"Height", u"BorderStyle" }) {
        if (equalsIgnoreCase(property, name))
            return true;
    }
    return false;
}

bool clickable(ControlKind kind)
{
    return kind == ControlKind::CommandButton || kind == ControlKind::CheckBox || kind == ControlKind::OptionButton;
}

bool typable(const Control& control)
{
    return control.kind() == ControlKind::TextBox
        || (control.kind() == ControlKind::ComboBox && CInt(control.get(u"Style")) != 2);
}

// A key pressed with Ctrl, Alt or Meta is a command, not text; Ctrl with Alt together is
// AltGr on some desktops, which types characters.
bool isCommandKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool control = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    const bool alt = modifiers & Qt::AltModifier;
    return control != alt;
}

QAbstractButton* newButton(ControlKind kind, QWidget* parent)
{
    switch (kind) {
    case ControlKind::CheckBox: return new QCheckBox(parent);
    case ControlKind::OptionButton: {
        auto* option = new QRadioButton(parent);
        option->setAutoExclusive(false);  // the model keeps one option of a frame selected
        return option;
    }
    default: return new QPushButton(parent);
    }
}

QPixmap calculatorPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(230, 230, 230));
    painter.drawRoundedRect(2, 1, 20, 22, 3, 3);
    painter.setBrush(QColor(180, 220, 180));
    painter.drawRect(5, 4, 14, 5);
    painter.setBrush(Qt::darkGray);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            painter.drawRect(5 + col * 5, 11 + row * 4, 3, 2);
    }
    return picture;
}

}  // namespace

double FormWindow::twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? 1440.0 / screen->logicalDotsPerInch() : 15.0;
}

FormWindow::FormWindow(std::shared_ptr<forms::Form> form)
    : m_form(std::move(form))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    m_widgets[&m_form->self()] = this;
    m_controls[this] = &m_form->self();
    // Controls are created in design order, so a frame exists before what it contains.
    for (Control* control : m_form->controls()) {
        QWidget* parent = this;
        if (control->container()) {
            const auto found = m_widgets.find(control->container());
            if (found == m_widgets.end() || !found->second)
                continue;  // the items of a menu are built when it pops up
            parent = found->second;
        }
        QWidget* widget = createWidget(*control, parent);
        m_widgets[control] = widget;
        // A rich-text view hands its input to the binding through hooks of its own.
        if (widget && control->kind() != ControlKind::RichTextBox) {
            widget->setMouseTracking(true);
            watch(widget, control);
            for (QWidget* child : widget->findChildren<QWidget*>())
                watch(child, control);
        }
    }
    m_presenter = presenterFor(*this, *m_form);
    refreshAll();
    m_form->setObserver(this);
}

FormWindow::~FormWindow()
{
    m_presenter.reset();  // before the widgets it added, deleted below
    if (m_form->observer() == this)
        m_form->setObserver(nullptr);
    // The controls' widgets present models that the form owns (a rich-text view is its
    // model's client, a browser's view belongs to its browser), so they go while the form
    // lives, and before the maps the event filter reads; QWidget's destructor would only
    // get to them after the members, the form's last owner among them, are gone.
    m_refreshing = true;
    for (const auto& watched : m_controls)
        const_cast<QObject*>(watched.first)->removeEventFilter(this);
    m_controls.clear();
    m_widgets.clear();
    m_pressed = nullptr;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* FormWindow::widgetOf(const Control& control) const
{
    const auto found = m_widgets.find(&control);
    return found == m_widgets.end() ? nullptr : found->second;
}

QWidget* FormWindow::createWidget(Control& control, QWidget* parent)
{
    switch (control.kind()) {
    case ControlKind::Label: return new QLabel(parent);
    case ControlKind::Label3D:
        if (QWidget* label = createLabel3DWidget(control, parent))
            return label;
        return new QLabel(parent);
    case ControlKind::WebBrowser: return createBrowserWidget(control, parent);
    case ControlKind::TextBox: {
        auto* edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::cursorPositionChanged, this, [this, &control] { syncSelection(control); });
        connect(edit, &QLineEdit::selectionChanged, this, [this, &control] { syncSelection(control); });
        // Typed characters go through the model's KeyPress; what the line edit changes by
        // itself (Delete, cut, paste, undo) reaches the model as a new Text, with Change.
        connect(edit, &QLineEdit::textEdited, this, [this, &control, edit](const QString& text) {
            if (m_refreshing)
                return;
            // A new Text puts the model's caret at the end; the line edit's stays.
            const int caret = edit->cursorPosition();
            guarded([&] { control.setText(toU16(text)); });
            edit->setCursorPosition(caret);
            syncSelection(control);
        });
        return edit;
    }
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: {
        QAbstractButton* button = newButton(control.kind(), parent);
        // Mouse and space reach the model through the event filter and never click the
        // widget itself; what does is the access key of its caption (Alt+N for "&Next").
        connect(button, &QAbstractButton::clicked, this, [this, &control] {
            if (!m_refreshing)
                guarded([&] { press(control); });
        });
        return button;
    }
    case ControlKind::Frame: return new QGroupBox(parent);
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        connect(list, &QListWidget::currentRowChanged, this, [this, &control](int row) {
            if (!m_refreshing)
                guarded([&] { control.setListIndex(row); });
        });
        return list;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        connect(combo, &QComboBox::activated, this, [this, &control](int index) {
            if (!m_refreshing)
                guarded([&] { control.setListIndex(index); });
        });
        return combo;
    }
    case ControlKind::VScrollBar: {
        auto* scroll = new QScrollBar(Qt::Vertical, parent);
        connect(scroll, &QScrollBar::valueChanged, this, [this, &control](int value) {
            if (!m_refreshing)
                guarded([&] { control.setValue(value); });
        });
        return scroll;
    }
    case ControlKind::Image: {
        auto* image = new QLabel(parent);
        image->setPixmap(calculatorPicture());
        image->setAlignment(Qt::AlignCenter);
        return image;
    }
    case ControlKind::RichTextBox: return createRichTextWidget(*m_form, control, parent);
    case ControlKind::Form:
    case ControlKind::Timer:
    case ControlKind::CommonDialog:
    case ControlKind::Menu:
    case ControlKind::MenuItem: return nullptr;
    }
    return nullptr;
}

void FormWindow::refreshAll()
{
    refresh(m_form->self());
    for (Control* control : m_form->controls())
        refresh(*control);
}

void FormWindow::propertyChanged(Control& control, std::u16string_view property)
{
    if (&control == &m_form->self()) {
        if (!m_form->isLoaded()) {
            rememberPlacement();
            hide();
            deleteLater();
            return;
        }
        refreshWindow(control, property);
        return;
    }
    refresh(control);
}

void FormWindow::refreshWindow(Control& self, std::u16string_view property)
{
    const bool wasRefreshing = std::exchange(m_refreshing, true);
    setWindowTitle(toQString(self.caption()));
    setAcceptDrops(CInt(self.get(u"OLEDropMode")) == 1);
    // A window always paints its background with the Window role.
    const QColor back = colour(CLng(self.get(u"BackColor")));
    if (palette().color(QPalette::Window) != back) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, back);
        setPalette(palette);
    }
    const Qt::WindowFlags flags = frameFlags(self);
    if (m_frameFlags != flags) {
        setWindowFlags(flags);  // hides a shown window: it is shown again below
        m_frameFlags = flags;
    }
    if (self.visible() && !isVisible()) {
        if (!m_firstShown)
            placeForFirstShow(self);
        applyWindowGeometry(self, {});
        applyWindowState(self);
    } else if (!self.visible() && isVisible()) {
        hide();
    } else if (isVisible() && equalsIgnoreCase(property, u"WindowState")) {
        applyWindowState(self);
    } else if (isVisible() && isGeometry(property)) {
        applyWindowGeometry(self, property);
    }
    m_refreshing = wasRefreshing;
}

QRect FormWindow::screenArea() const
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    return shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768);
}

void FormWindow::placeForFirstShow(const Control& self)
{
    m_firstShown = true;
    if (!sizable(self) || CInt(self.get(u"WindowState")) != 2)
        return;
    // A window shown maximised at once had no normal size of its own, and restored it
    // shrank to almost nothing. It gets the place the person last restored it to, else
    // the model's, on the screen; the model hears of it when the person restores it.
    m_remembersPlacement = true;
    const auto stored = guarded([&] { return storedPlacement(m_form->formName()); });
    const QRect designed(px(self.left()), px(self.top()), px(self.width()), px(self.height()));
    setGeometry(placedOnScreen(stored.value_or(designed), screenArea()));
}

void FormWindow::rememberPlacement()
{
    if (!m_remembersPlacement || !normalGeometry().isValid())
        return;
    guarded([&] { storePlacement(m_form->formName(), normalGeometry()); });
}

bool FormWindow::normalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void FormWindow::applyWindowGeometry(const Control& self, std::u16string_view property)
{
    // The model's values are the normal placement; a maximised or minimised window keeps
    // what the desktop gives it.
    if (CInt(self.get(u"WindowState")) != 0 || !normalState())
        return;
    // Only what changed is applied: while the model hears of a resize from the window, its
    // Width is new and its Height not yet, and the window must not shrink back meanwhile.
    const bool all = property.empty() || equalsIgnoreCase(property, u"BorderStyle");
    QSize size = this->size();
    if (all || equalsIgnoreCase(property, u"Width"))
        size.setWidth(px(self.width()));
    if (all || equalsIgnoreCase(property, u"Height"))
        size.setHeight(px(self.height()));
    if (sizable(self)) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (size != this->size())
            resize(size);
    } else {
        setFixedSize(size);
    }
    QPoint at = pos();
    if (all || equalsIgnoreCase(property, u"Left"))
        at.setX(px(self.left()));
    if (all || equalsIgnoreCase(property, u"Top"))
        at.setY(px(self.top()));
    if (at != pos())
        move(at);
}

void FormWindow::applyWindowState(const Control& self)
{
    const int state = CInt(self.get(u"WindowState"));
    const Qt::WindowState wanted = state == 2 ? Qt::WindowMaximized
        : state == 1                          ? Qt::WindowMinimized
                                              : Qt::WindowNoState;
    if (isVisible() && windowState() == wanted)
        return;
    if (wanted == Qt::WindowMaximized)
        showMaximized();
    else if (wanted == Qt::WindowMinimized)
        showMinimized();
    else if (isVisible())
        showNormal();
    else
        show();
}

void FormWindow::refresh(Control& control)
{
    refreshControl(control);
    if (m_presenter)
        m_presenter->controlChanged(control);
}

void FormWindow::refreshControl(Control& control)
{
    QWidget* widget = widgetOf(control);
    if (!widget)
        return;
    if (widget == this) {
        refreshWindow(control, {});
        return;
    }
    m_refreshing = true;
    QRect placed(px(control.left()), px(control.top()), px(control.width()), px(control.height()));
    // A panel (a frame of the window that was hidden) opens on top of one already open,
    // and one laid out for a wide screen (the colour and print panels end past 1024
    // pixels) moved left into a narrower window rather than cut off at its edge.
    const bool panelOpening = control.kind() == ControlKind::Frame && widget->parentWidget() == this
        && control.visible() && widget->isHidden();
    if (panelOpening && placed.right() >= width())
        placed.moveLeft(std::max(0, width() - placed.width()));
    widget->setGeometry(placed);
    widget->setVisible(control.visible());
    if (panelOpening)
        widget->raise();
    widget->setEnabled(control.enabled());
    widget->setToolTip(toQString(control.toolTipText()));
    if (control.kind() != ControlKind::RichTextBox) {
        QFont font(toQString(CStr(control.get(u"FontName"))));
        font.setPointSizeF(CDbl(control.get(u"FontSize")));
        font.setBold(control.fontBold());
        widget->setFont(font);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, colour(CLng(control.get(u"ForeColor"))));
        palette.setColor(QPalette::Text, colour(CLng(control.get(u"ForeColor"))));
        palette.setColor(QPalette::Base, colour(CLng(control.get(u"BackColor"))));
        if (fillsBackground(control, widget)) {
            // Check boxes and option buttons fill with the Button role, labels and frames
            // with Window.
            palette.setColor(widget->backgroundRole(), colour(CLng(control.get(u"BackColor"))));
            widget->setAutoFillBackground(true);
        }
        widget->setPalette(palette);
    }

    switch (control.kind()) {
    case ControlKind::Label:
    case ControlKind::Label3D:
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(labelText(control.caption()));
            label->setAlignment(alignmentOf(control));
        }
        break;
    case ControlKind::CommandButton: static_cast<QPushButton*>(widget)->setText(toQString(control.caption())); break;
    case ControlKind::CheckBox: {
        auto* box = static_cast<QCheckBox*>(widget);
        box->setText(toQString(control.caption()));
        const int value = control.value();
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case ControlKind::OptionButton: {
        auto* option = static_cast<QRadioButton*>(widget);
        option->setText(toQString(control.caption()));
        option->setChecked(control.value() != 0);
        break;
    }
    case ControlKind::Frame: static_cast<QGroupBox*>(widget)->setTitle(labelText(control.caption())); break;
    case ControlKind::TextBox: {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = toQString(control.text());
        if (edit->text() != text)
            edit->setText(text);
        edit->setReadOnly(CBool(control.get(u"Locked")));
        // Setting the limit sets the text anew, which puts the caret at the end.
        const int maxLength = CLng(control.get(u"MaxLength")) > 0 ? CLng(control.get(u"MaxLength")) : 32767;
        if (edit->maxLength() != maxLength)
            edit->setMaxLength(maxLength);
        edit->setAlignment(alignmentOf(control));
        showSelection(*edit, control);
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        QStringList items;
        for (const auto& item : control.items())
            items << toQString(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setEditable(CInt(control.get(u"Style")) != 2);
        combo->setCurrentIndex(control.listIndex());
        if (combo->isEditable())
            combo->setEditText(toQString(control.text()));
        break;
    }
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        if (list->count() != static_cast<int>(control.items().size())) {
            list->clear();
            for (const auto& item : control.items())
                list->addItem(toQString(item));
        }
        list->setCurrentRow(control.listIndex());
        break;
    }
    case ControlKind::VScrollBar: {
        auto* scroll = static_cast<QScrollBar*>(widget);
        scroll->setRange(CLng(control.get(u"Min")), CLng(control.get(u"Max")));
        scroll->setValue(control.value());
        break;
    }
    default: break;
    }
    m_refreshing = false;
}

void FormWindow::syncSelection(Control& control)
{
    if (m_refreshing)
        return;
    auto* edit = static_cast<QLineEdit*>(widgetOf(control));
    const bool selected = edit->hasSelectedText();
    const int32_t start = selected ? edit->selectionStart() : edit->cursorPosition();
    const auto length = static_cast<int32_t>(selected ? edit->selectedText().size() : 0);
    // The model hears the selection in two steps; the line edit keeps its own meanwhile.
    const bool wasSyncing = std::exchange(m_syncingSelection, true);
    guarded([&] {
        control.set(u"SelStart", start);
        control.set(u"SelLength", length);
    });
    m_syncingSelection = wasSyncing;
}

void FormWindow::showSelection(QLineEdit& edit, const Control& control)
{
    // The caret stands where the model types next. A selection the person made keeps its
    // direction: it is only set anew when the model's differs.
    if (m_syncingSelection)
        return;
    const int start = std::clamp(CLng(control.get(u"SelStart")), 0, static_cast<int32_t>(edit.text().size()));
    const int length = std::clamp(CLng(control.get(u"SelLength")), 0, static_cast<int32_t>(edit.text().size()) - start);
    const int shownStart = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int shownLength = edit.hasSelectedText() ? static_cast<int>(edit.selectedText().size()) : 0;
    if (shownStart == start && shownLength == length)
        return;
    if (length == 0)
        edit.setCursorPosition(start);
    else
        edit.setSelection(start, length);
}

void FormWindow::focusMoved(Control& control)
{
    // Once the event loop has shown what the same handler made visible (a control
    // hidden till now cannot take the focus).
    QPointer<QWidget> widget = widgetOf(control);
    QTimer::singleShot(0, this, [widget] {
        if (widget && !widget->hasFocus())
            widget->setFocus(Qt::OtherFocusReason);
    });
}

void FormWindow::popupRequested(Control& menu, double xTwips, double yTwips)
{
    QMenu popup(this);
    for (Control* item : m_form->controls()) {
        if (item->container() != &menu || item->kind() != ControlKind::MenuItem || !item->visible())
            continue;
        if (item->caption() == u"-") {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(toQString(item->caption()));
        action->setEnabled(item->enabled());
        connect(action, &QAction::triggered, this, [item] { guarded([item] { item->raise(u"Click"); }); });
    }
    popup.exec(mapToGlobal(QPoint(px(xTwips), px(yTwips))));
}

// A control's widget may make and drop inner widgets as it goes (the browser's view of
// the page comes and goes with the engine's renderer): each is watched while it lives.
void FormWindow::watch(QObject* widget, Control* control)
{
    m_controls[widget] = control;
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { m_controls.erase(gone); });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_controls.find(watched);
    if (found == m_controls.end() || watched == this)
        return QWidget::eventFilter(watched, event);
    Control& control = *found->second;
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && !m_controls.contains(child))
            watch(child, &control);
    }
    // Event filters see input even for a disabled widget, which Qt then drops; the
    // platform raises no events for a disabled control (or one in a disabled frame).
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget && !widget->isEnabled())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // A label ignores the mouse and Qt hands the event on to its frame; the platform
        // gives it to the control under the pointer only.
        if (widget && isOverAnotherControl(*widget, control, static_cast<QMouseEvent*>(event)->position()))
            return false;
        return guarded([&] { return handleMouse(control, event); });
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return guarded([&] { return handleKey(control, event); });
    case QEvent::FocusIn:
        guarded([&] {
            if (!m_refreshing && !m_form->setFocus(control)) {
                if (QWidget* keep = m_form->activeControl() ? widgetOf(*m_form->activeControl()) : nullptr)
                    keep->setFocus();
            }
        });
        return false;
    default: return QWidget::eventFilter(watched, event);
    }
}

bool FormWindow::isOverAnotherControl(const QWidget& widget, const Control& control, QPointF at) const
{
    const QWidget* child = widget.childAt(at.toPoint());
    const auto found = child ? m_controls.find(child) : m_controls.end();
    return found != m_controls.end() && found->second != &control;
}

bool FormWindow::handleMouse(Control& control, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position();
    std::vector<Variant> args { int16_t { 0 }, shiftOf(mouse->modifiers()), static_cast<float>(twips(at.x())),
        static_cast<float>(twips(at.y())) };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        args[0] = buttonOf(mouse->button());
        control.raise(u"MouseDown", args);
        m_pressed = &control;
        return clickable(control.kind());
    case QEvent::MouseButtonRelease: {
        args[0] = buttonOf(mouse->button());
        control.raise(u"MouseUp", args);
        const bool inside
            = QRect(QPoint(0, 0), static_cast<QWidget*>(m_widgets.at(&control))->size()).contains(at.toPoint());
        if (m_pressed == &control && inside && mouse->button() == Qt::LeftButton)
            press(control);
        m_pressed = nullptr;
        return clickable(control.kind());
    }
    case QEvent::MouseButtonDblClick: control.raise(u"DblClick"); return clickable(control.kind());
    default:
        args[0] = buttonsOf(mouse->buttons());
        control.raise(u"MouseMove", args);
        return false;
    }
}

void FormWindow::press(Control& control)
{
    // The model decides: a check box's value turns, an option is chosen, a button clicks.
    if (control.kind() == ControlKind::CheckBox)
        control.setValue(control.value() == 0 ? 1 : 0);
    else if (control.kind() == ControlKind::OptionButton)
        control.setValue(1);
    else
        control.raise(u"Click");
}

bool FormWindow::handleKey(Control& control, QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    const int16_t shift = shiftOf(key->modifiers());
    const int16_t code = keyCodeOf(key->key());
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            m_form->keyUp(control, code, shift);
        return false;
    }
    m_form->keyDown(control, code, shift);
    const QString text = key->text();
    // Delete comes with the text DEL, which is no character: the line edit deletes.
    const char16_t first = text.isEmpty() ? 0 : text[0].unicode();
    const bool character = (first >= 32 && first != 127) || first == u'\r' || first == u'\b' || first == u'\x1b';
    if (clickable(control.kind())) {
        if (code == 32) {
            press(control);
            return true;
        }
        return false;
    }
    if (!character)
        return false;  // navigation keys keep their default handling
    if (isCommandKey(*key)) {
        // Ctrl with a letter types the platform's control character (Ctrl+A is 1), which
        // inserts nothing; the line edit's own command (select all, copy, paste) runs.
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && (key->modifiers() & Qt::ControlModifier))
            m_form->keyPress(control, static_cast<char16_t>(key->key() - Qt::Key_A + 1));
        return false;
    }
    m_form->keyPress(control, text[0].unicode());
    // The model decided what the key inserts; typable boxes take nothing more from Qt.
    return typable(control);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (m_form->isLoaded())
        guarded([&] { m_form->unload(); });
    if (m_form->isLoaded()) {
        event->ignore();
    } else {
        rememberPlacement();
        event->accept();
    }
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_refreshing && m_form->isLoaded())
        guarded([&] { m_form->resize(twips(width()), twips(height())); });
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Left and Top follow a window the person moved: code reads where it stands, and the
    // window opens there again when it is shown anew.
    if (!m_refreshing && m_form->isLoaded() && normalState()) {
        guarded([&] {
            m_form->self().set(u"Left", twips(x()));
            m_form->self().set(u"Top", twips(y()));
        });
    }
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_refreshing || !m_form->isLoaded())
        return;
    const Qt::WindowStates now = windowState();
    const int16_t state = now.testFlag(Qt::WindowMinimized) ? 1 : now.testFlag(Qt::WindowMaximized) ? 2 : 0;
    guarded([&] { m_form->self().set(u"WindowState", state); });
}

bool FormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_form->isLoaded())
        guarded([&] { m_form->activate(); });
    if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        std::vector<Variant> args { buttonsOf(mouse->buttons()), shiftOf(mouse->modifiers()),
            static_cast<float>(twips(mouse->position().x())), static_cast<float>(twips(mouse->position().y())) };
        guarded([&] { m_form->self().raise(u"MouseMove", args); });
    }
    return QWidget::event(event);
}

void presentShownForms()
{
    forms::Application::current().setShowHook([](forms::Form& form) {
        if (form.observer())
            return;
        new FormWindow(form.shared_from_this());  // shows itself as the model says; deletes itself on close
    });
}

}  // namespace vm::frontend::qt
