#include "forms/Form.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"

namespace vm::forms {

using namespace automation;

namespace {

constexpr int ControlArrayElementMissing = 340;
constexpr int ControlNotFound = 730;

bool takesFocus(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::RichTextBox:
    case ControlKind::VScrollBar: return true;
    default: return false;
    }
}

// The key code of KeyDown and KeyUp for a typed character (virtual-key codes).
int16_t keyCodeOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<int16_t>(c - 32);
    switch (c) {
    case u'.': return 190;
    case u',': return 188;
    case u'-': return 189;
    case u'/': return 191;
    case u';': return 186;
    case u'=': return 187;
    case u'[': return 219;
    case u']': return 221;
    case u'\\': return 220;
    case u'\'': return 222;
    case u'`': return 192;
    default: return static_cast<int16_t>(c);
    }
}

}  // namespace

Form::Form(std::u16string formName)
    : m_formName(std::move(formName))
{
    m_self = &add(ControlKind::Form, m_formName);
}

Control& Form::add(ControlKind kind, std::u16string name, std::optional<int> index, Control* container)
{
    m_controls.push_back(std::make_unique<Control>(*this, kind, std::move(name), index, container));
    return *m_controls.back();
}

Control* Form::find(std::u16string_view name, std::optional<int> index) const
{
    for (const auto& control : m_controls) {
        if (control.get() != m_self && equalsIgnoreCase(control->name(), name) && control->index() == index)
            return control.get();
    }
    return nullptr;
}

Control& Form::control(std::u16string_view name, std::optional<int> index) const
{
    if (Control* found = find(name, index))
        return *found;
    for (const auto& control : m_controls) {
        if (equalsIgnoreCase(control->name(), name))
            throw AutomationError(ControlArrayElementMissing, u"Control array element doesn't exist");
    }
    throw AutomationError(ControlNotFound, u"Control not found");
}

std::vector<Control*> Form::controls() const
{
    std::vector<Control*> all;
    for (const auto& control : m_controls) {
        if (control.get() != m_self)
            all.push_back(control.get());
    }
    return all;
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    auto& application = Application::current();
    application.add(shared_from_this());
    try {
        m_self->raise(u"Load");
    } catch (...) {
        m_loaded = false;
        application.remove(*this);
        throw;
    }
}

void Form::show()
{
    load();
    m_self->setVisible(true);
    Application::current().formShown(*this);
    activate();
}

void Form::activate()
{
    auto& application = Application::current();
    if (application.activeForm() == this)
        return;
    application.setActiveForm(this);
    m_self->raise(u"Activate");
}

void Form::resize(double width, double height)
{
    m_self->set(u"Width", width);
    m_self->set(u"Height", height);
    m_self->raise(u"Resize");
}

void Form::unload()
{
    if (!m_loaded)
        return;
    std::vector<Variant> args { int16_t { 0 } };
    m_self->raise(u"Unload", args);
    if (CInt(args[0]) != 0)
        return;  // the handler cancelled
    m_loaded = false;
    m_self->setVisible(false);
    auto& application = Application::current();
    if (application.activeForm() == this)
        application.setActiveForm(nullptr);
    application.remove(*this);
}

bool Form::setFocus(Control& control)
{
    if (m_active == &control)
        return true;
    if (m_active) {
        std::vector<Variant> cancel { false };
        m_active->raise(u"Validate", cancel);
        if (CBool(cancel[0]))
            return false;
        Control* previous = m_active;
        m_active = &control;
        previous->raise(u"LostFocus");
    }
    m_active = &control;
    control.raise(u"GotFocus");
    if (m_observer)
        m_observer->focusMoved(control);
    return true;
}

void Form::click(Control& control, int16_t button, int16_t shift)
{
    if (!control.visible() || !control.enabled())
        return;
    if (takesFocus(control.kind()) && !setFocus(control))
        return;
    std::vector<Variant> position { button, shift, 0.0f, 0.0f };
    control.raise(u"MouseDown", position);
    position = { button, shift, 0.0f, 0.0f };
    const bool left = button == mouse::Left;
    if (left && control.kind() == ControlKind::CheckBox) {
        control.setValue(control.value() == 0 ? 1 : 0);  // raises Click
        control.raise(u"MouseUp", position);
        return;
    }
    if (left && control.kind() == ControlKind::OptionButton) {
        if (control.value() == 0)
            control.setValue(1);  // raises Click
        control.raise(u"MouseUp", position);
        return;
    }
    control.raise(u"MouseUp", position);
    if (left)
        control.raise(u"Click");
}

void Form::type(Control& control, std::u16string_view text)
{
    if (!control.visible() || !control.enabled())
        return;
    if (takesFocus(control.kind()) && !setFocus(control))
        return;
    for (char16_t key : text)
        typeKey(control, key);
}

void Form::popupMenu(Control& menu, double x, double y)
{
    m_popup = PopupRequest { &menu, x, y };
    if (m_observer)
        m_observer->popupRequested(menu, x, y);
}

void Form::keyDown(Control& control, int16_t keyCode, int16_t shift)
{
    std::vector<Variant> args { keyCode, shift };
    control.raise(u"KeyDown", args);
}

void Form::keyUp(Control& control, int16_t keyCode, int16_t shift)
{
    std::vector<Variant> args { keyCode, shift };
    control.raise(u"KeyUp", args);
}

bool Form::keyPress(Control& control, char16_t key)
{
    std::vector<Variant> press { static_cast<int16_t>(key) };
    control.raise(u"KeyPress", press);
    const auto typed = static_cast<char16_t>(CInt(press[0]));
    if (typed == 0)
        return false;
    insertTyped(control, typed);
    return true;
}

void Form::typeKey(Control& control, char16_t key)
{
    keyDown(control, keyCodeOf(key), 0);
    keyPress(control, key);
    keyUp(control, keyCodeOf(key), 0);
}

void Form::insertTyped(Control& control, char16_t typed)
{
    const bool typable = control.kind() == ControlKind::TextBox || control.kind() == ControlKind::RichTextBox
        || (control.kind() == ControlKind::ComboBox && CInt(control.get(u"Style")) != 2);
    const bool editable = typable && !(control.has(u"Locked") && CBool(control.get(u"Locked")));
    if (!editable)
        return;
    std::u16string text = control.text();
    int32_t start = control.has(u"SelStart") ? CLng(control.get(u"SelStart")) : static_cast<int32_t>(text.size());
    int32_t length = control.has(u"SelLength") ? CLng(control.get(u"SelLength")) : 0;
    start = std::clamp<int32_t>(start, 0, static_cast<int32_t>(text.size()));
    length = std::clamp<int32_t>(length, 0, static_cast<int32_t>(text.size()) - start);
    std::u16string insert;
    if (typed == 8) {
        if (length == 0 && start > 0) {
            --start;
            length = 1;
        }
    } else if (typed == 13 && control.kind() == ControlKind::RichTextBox) {
        insert = u"\r\n";
    } else if (typed >= 32) {
        insert = std::u16string(1, typed);
    } else {
        return;  // other control characters insert nothing
    }
    const int32_t maxLength = control.has(u"MaxLength") ? CLng(control.get(u"MaxLength")) : 0;
    if (maxLength > 0 && !insert.empty()
        && static_cast<int32_t>(text.size()) - length + static_cast<int32_t>(insert.size()) > maxLength)
        return;
    if (length == 0 && insert.empty())
        return;
    if (control.kind() == ControlKind::RichTextBox) {
        control.set(u"SelStart", start);
        control.set(u"SelLength", length);
        control.set(u"SelText", insert);
    } else {
        text.replace(static_cast<size_t>(start), static_cast<size_t>(length), insert);
        control.setText(text);
        control.set(u"SelStart", start + static_cast<int32_t>(insert.size()));
    }
}

}  // namespace vm::forms
