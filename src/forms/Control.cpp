#include "forms/Control.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Form.h"

namespace vm::forms {

using namespace automation;

namespace {

constexpr int InvalidPropertyValue = 380;
constexpr int ReadOnlyProperty = 383;

// The platform's button-face grey, the background of everything but edit boxes.
constexpr int32_t ButtonFace = 13160660;
constexpr int32_t White = 16777215;

// A form's BorderStyle: 0 none, 1 fixed single, 2 sizable (the default), 3 fixed dialog,
// 4 fixed tool window, 5 sizable tool window.
constexpr int16_t BorderSizable = 2;
constexpr int16_t LastBorderStyle = 5;

bool hasCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Form:
    case ControlKind::Label:
    case ControlKind::Label3D:
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::Frame:
    case ControlKind::Menu:
    case ControlKind::MenuItem: return true;
    default: return false;
    }
}

bool isList(ControlKind kind)
{
    return kind == ControlKind::ListBox || kind == ControlKind::ComboBox;
}

std::vector<std::pair<std::u16string, Variant>> defaultProperties(ControlKind kind)
{
    std::vector<std::pair<std::u16string, Variant>> p {
        { u"Visible", true },
        { u"Enabled", true },
        { u"Left", 0.0 },
        { u"Top", 0.0 },
        { u"Width", 0.0 },
        { u"Height", 0.0 },
        { u"Tag", u"" },
        { u"ToolTipText", u"" },
        { u"MousePointer", int16_t { 0 } },
        { u"FontName", u"MS Sans Serif" },
        { u"FontSize", 8.25 },
        { u"FontBold", false },
        { u"ForeColor", int32_t { 0 } },
        { u"BackColor", kind == ControlKind::TextBox || isList(kind) ? White : ButtonFace },
    };
    if (hasCaption(kind))
        p.emplace_back(u"Caption", u"");
    switch (kind) {
    case ControlKind::Form:
        p.emplace_back(u"WindowState", int16_t { 0 });
        p.emplace_back(u"BorderStyle", BorderSizable);
        p.emplace_back(u"MinButton", true);
        p.emplace_back(u"MaxButton", true);
        p.emplace_back(u"OLEDropMode", int16_t { 0 });
        break;
    case ControlKind::Label:
    case ControlKind::Label3D: p.emplace_back(u"Alignment", int16_t { 0 }); break;
    case ControlKind::TextBox:
        p.emplace_back(u"Text", u"");
        p.emplace_back(u"Locked", false);
        p.emplace_back(u"MaxLength", int32_t { 0 });
        p.emplace_back(u"Alignment", int16_t { 0 });
        p.emplace_back(u"SelStart", int32_t { 0 });
        p.emplace_back(u"SelLength", int32_t { 0 });
        break;
    case ControlKind::CommandButton:
        p.emplace_back(u"Default", false);
        p.emplace_back(u"Cancel", false);
        break;
    case ControlKind::CheckBox: p.emplace_back(u"Value", int16_t { 0 }); break;
    case ControlKind::OptionButton: p.emplace_back(u"Value", false); break;
    case ControlKind::ListBox:
        p.emplace_back(u"Text", u"");
        p.emplace_back(u"ListIndex", int32_t { -1 });
        break;
    case ControlKind::ComboBox:
        p.emplace_back(u"Text", u"");
        p.emplace_back(u"ListIndex", int32_t { -1 });
        p.emplace_back(u"Style", int16_t { 0 });  // 0 takes typing, 2 is a list to choose from
        break;
    case ControlKind::VScrollBar:
        p.emplace_back(u"Value", int32_t { 0 });
        p.emplace_back(u"Min", int32_t { 0 });
        p.emplace_back(u"Max", int32_t { 32767 });
        break;
    case ControlKind::Timer: p.emplace_back(u"Interval", int32_t { 0 }); break;
    case ControlKind::CommonDialog:
        p.emplace_back(u"Color", int32_t { 0 });
        p.emplace_back(u"FileName", u"");
        p.emplace_back(u"Filter", u"");
        p.emplace_back(u"DialogTitle", u"");
        p.emplace_back(u"Flags", int32_t { 0 });
        break;
    case ControlKind::Menu:
    case ControlKind::MenuItem: p.emplace_back(u"Checked", false); break;
    default: break;
    }
    return p;
}

std::u16string key(std::u16string_view name)
{
    return lowerCase(name);
}

}  // namespace

const char* kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Form: return "Form";
    case ControlKind::Label: return "Label";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::Frame: return "Frame";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::VScrollBar: return "VScrollBar";
    case ControlKind::Timer: return "Timer";
    case ControlKind::Image: return "Image";
    case ControlKind::RichTextBox: return "RichTextBox";
    case ControlKind::CommonDialog: return "CommonDialog";
    case ControlKind::Menu: return "Menu";
    case ControlKind::MenuItem: return "MenuItem";
    case ControlKind::Label3D: return "Label3D";
    case ControlKind::WebBrowser: return "WebBrowser";
    }
    return "Control";
}

Control::Control(Form& form, ControlKind kind, std::u16string name, std::optional<int> index, Control* container)
    : m_form(form)
    , m_kind(kind)
    , m_name(std::move(name))
    , m_index(index)
    , m_container(container)
{
    for (auto& [propertyName, value] : defaultProperties(kind))
        m_properties[key(propertyName)] = { propertyName, std::move(value) };
}

bool Control::has(std::u16string_view name) const
{
    const std::u16string k = key(name);
    if (k == u"name" || (k == u"index" && m_index) || (isList(m_kind) && (k == u"listcount" || k == u"list")))
        return true;
    if (m_delegate && m_delegate->get(name))
        return true;
    return m_properties.contains(k);
}

Variant Control::get(std::u16string_view name) const
{
    const std::u16string k = key(name);
    if (k == u"name")
        return m_name;
    if (k == u"index" && m_index)
        return static_cast<int16_t>(*m_index);
    if (isList(m_kind) && k == u"listcount")
        return static_cast<int32_t>(m_items.size());
    if (isList(m_kind) && k == u"list") {
        SafeArray list;
        for (const auto& item : m_items)
            list.items.emplace_back(item);
        return list;
    }
    if (m_delegate) {
        if (auto value = m_delegate->get(name))
            return *value;
    }
    const auto found = m_properties.find(k);
    if (found == m_properties.end())
        throw AutomationError(err::UnknownMember);
    return found->second.second;
}

void Control::set(std::u16string_view name, const Variant& value)
{
    const std::u16string k = key(name);
    if (k == u"name" || k == u"index" || k == u"listcount")
        throw AutomationError(ReadOnlyProperty, u"Property is read-only");
    if (isList(m_kind) && k == u"list") {
        setItems(value);
        return;
    }
    // Whatever path the assignment takes, a front end presenting the form hears of it.
    struct NotifyOnExit {
        Control& control;
        std::u16string_view name;
        ~NotifyOnExit() { control.form().notifyChanged(control, name); }
    } notify { *this, name };
    if (m_delegate && m_delegate->set(name, value))
        return;
    const auto found = m_properties.find(k);
    if (found == m_properties.end())
        throw AutomationError(err::UnknownMember);
    Variant& stored = found->second.second;
    const Variant converted = stored.isEmpty() ? value : coerce(value, stored.type());

    if (k == u"value") {
        if (m_kind == ControlKind::CheckBox) {
            if (converted.integer() < 0 || converted.integer() > 2)
                throw AutomationError(InvalidPropertyValue, u"Invalid property value");
            if (stored == converted)
                return;
            stored = converted;
            raise(u"Click");
            return;
        }
        if (m_kind == ControlKind::OptionButton) {
            const bool wasOn = stored.boolean();
            stored = converted;
            if (converted.boolean() && !wasOn) {
                selectOption();
                raise(u"Click");
            }
            return;
        }
        if (m_kind == ControlKind::VScrollBar) {
            const int32_t low = std::min(CLng(get(u"Min")), CLng(get(u"Max")));
            const int32_t high = std::max(CLng(get(u"Min")), CLng(get(u"Max")));
            if (converted.longValue() < low || converted.longValue() > high)
                throw AutomationError(InvalidPropertyValue, u"Invalid property value");
            if (stored == converted)
                return;
            stored = converted;
            raise(u"Change");
            return;
        }
    }
    if (k == u"text" && (m_kind == ControlKind::TextBox || m_kind == ControlKind::ComboBox)) {
        if (stored == converted)
            return;
        stored = converted;
        if (m_kind == ControlKind::TextBox) {
            m_properties[u"selstart"].second = static_cast<int32_t>(converted.string().size());
            m_properties[u"sellength"].second = int32_t { 0 };
        }
        raise(u"Change");
        return;
    }
    if (k == u"borderstyle" && m_kind == ControlKind::Form
        && (converted.integer() < 0 || converted.integer() > LastBorderStyle))
        throw AutomationError(InvalidPropertyValue, u"Invalid property value");
    if (k == u"listindex" && isList(m_kind)) {
        setListIndex(converted.longValue());
        return;
    }
    stored = converted;
}

std::vector<std::pair<std::u16string, Variant>> Control::properties() const
{
    std::vector<std::pair<std::u16string, Variant>> all;
    all.emplace_back(u"Name", m_name);
    if (m_index)
        all.emplace_back(u"Index", static_cast<int16_t>(*m_index));
    for (const auto& [k, entry] : m_properties)
        all.push_back(entry);
    if (isList(m_kind)) {
        all.emplace_back(u"ListCount", get(u"ListCount"));
        all.emplace_back(u"List", get(u"List"));
    }
    if (m_delegate) {
        for (const auto& name : m_delegate->names()) {
            if (auto value = m_delegate->get(name))
                all.emplace_back(name, *value);
        }
    }
    return all;
}

std::u16string Control::caption() const
{
    return CStr(get(u"Caption"));
}

std::u16string Control::text() const
{
    return CStr(get(u"Text"));
}

int32_t Control::value() const
{
    return CLng(get(u"Value"));
}

void Control::setValue(int32_t value)
{
    if (m_kind == ControlKind::OptionButton)
        set(u"Value", value != 0);
    else
        set(u"Value", value);
}

bool Control::visible() const
{
    return CBool(get(u"Visible"));
}

bool Control::enabled() const
{
    return CBool(get(u"Enabled"));
}

std::u16string Control::tag() const
{
    return CStr(get(u"Tag"));
}

double Control::left() const
{
    return CDbl(get(u"Left"));
}

double Control::top() const
{
    return CDbl(get(u"Top"));
}

double Control::width() const
{
    return CDbl(get(u"Width"));
}

double Control::height() const
{
    return CDbl(get(u"Height"));
}

void Control::move(double left, double top)
{
    set(u"Left", left);
    set(u"Top", top);
}

bool Control::fontBold() const
{
    return CBool(get(u"FontBold"));
}

std::u16string Control::toolTipText() const
{
    return CStr(get(u"ToolTipText"));
}

void Control::addItem(std::u16string_view item)
{
    m_items.emplace_back(item);
    m_form.notifyChanged(*this, u"List");
}

void Control::clearItems()
{
    m_items.clear();
    m_properties[u"listindex"].second = int32_t { -1 };
    if (m_kind == ControlKind::ListBox)
        m_properties[u"text"].second = std::u16string();
    m_form.notifyChanged(*this, u"List");
}

int32_t Control::listIndex() const
{
    return CLng(get(u"ListIndex"));
}

void Control::setListIndex(int32_t index)
{
    if (index < -1 || index >= static_cast<int32_t>(m_items.size()))
        throw AutomationError(InvalidPropertyValue, u"Invalid property value");
    Variant& stored = m_properties[u"listindex"].second;
    if (stored.longValue() == index)
        return;
    stored = index;
    m_form.notifyChanged(*this, u"ListIndex");
    if (index >= 0) {
        Variant& text = m_properties[u"text"].second;
        if (text.string() != m_items[static_cast<size_t>(index)]) {
            text = m_items[static_cast<size_t>(index)];
            if (m_kind == ControlKind::ComboBox)
                raise(u"Change");
        }
    }
    raise(u"Click");
}

void Control::setItems(const Variant& list)
{
    if (!list.isArray())
        throw AutomationError(err::TypeMismatch);
    clearItems();
    for (const auto& item : list.array().items)
        m_items.push_back(CStr(item));
}

void Control::selectOption()
{
    for (Control* other : m_form.controls()) {
        if (other != this && other->m_kind == ControlKind::OptionButton && other->m_container == m_container
            && other->m_properties[u"value"].second.boolean()) {
            other->m_properties[u"value"].second = false;
            m_form.notifyChanged(*other, u"Value");
        }
    }
}

void Control::on(std::u16string_view event, EventHandler handler)
{
    m_handlers[key(event)] = std::move(handler);
}

bool Control::handles(std::u16string_view event) const
{
    return m_handlers.contains(key(event));
}

void Control::raise(std::u16string_view event, std::vector<Variant>& args)
{
    const auto found = m_handlers.find(key(event));
    if (found != m_handlers.end())
        found->second(args);
}

void Control::raise(std::u16string_view event)
{
    std::vector<Variant> none;
    raise(event, none);
}

namespace {

EventHandler plain(std::function<void()> handler)
{
    return [handler = std::move(handler)](std::vector<Variant>&) { handler(); };
}

EventHandler keyEvent(std::function<void(int16_t&, int16_t)> handler)
{
    return [handler = std::move(handler)](std::vector<Variant>& args) {
        if (args.size() < 2)
            throw AutomationError(err::WrongArgumentCount);
        int16_t code = CInt(args[0]);
        handler(code, CInt(args[1]));
        args[0] = code;
    };
}

EventHandler mouseEvent(std::function<void(int16_t, int16_t, float, float)> handler)
{
    return [handler = std::move(handler)](std::vector<Variant>& args) {
        if (args.size() < 4)
            throw AutomationError(err::WrongArgumentCount);
        handler(CInt(args[0]), CInt(args[1]), CSng(args[2]), CSng(args[3]));
    };
}

}  // namespace

void Control::onClick(std::function<void()> handler)
{
    on(u"Click", plain(std::move(handler)));
}

void Control::onDblClick(std::function<void()> handler)
{
    on(u"DblClick", plain(std::move(handler)));
}

void Control::onChange(std::function<void()> handler)
{
    on(u"Change", plain(std::move(handler)));
}

void Control::onLostFocus(std::function<void()> handler)
{
    on(u"LostFocus", plain(std::move(handler)));
}

void Control::onGotFocus(std::function<void()> handler)
{
    on(u"GotFocus", plain(std::move(handler)));
}

void Control::onTimer(std::function<void()> handler)
{
    on(u"Timer", plain(std::move(handler)));
}

void Control::onKeyPress(std::function<void(int16_t&)> handler)
{
    on(u"KeyPress", [handler = std::move(handler)](std::vector<Variant>& args) {
        if (args.empty())
            throw AutomationError(err::WrongArgumentCount);
        int16_t code = CInt(args[0]);
        handler(code);
        args[0] = code;
    });
}

void Control::onKeyDown(std::function<void(int16_t&, int16_t)> handler)
{
    on(u"KeyDown", keyEvent(std::move(handler)));
}

void Control::onKeyUp(std::function<void(int16_t&, int16_t)> handler)
{
    on(u"KeyUp", keyEvent(std::move(handler)));
}

void Control::onMouseDown(std::function<void(int16_t, int16_t, float, float)> handler)
{
    on(u"MouseDown", mouseEvent(std::move(handler)));
}

void Control::onMouseMove(std::function<void(int16_t, int16_t, float, float)> handler)
{
    on(u"MouseMove", mouseEvent(std::move(handler)));
}

void Control::onMouseUp(std::function<void(int16_t, int16_t, float, float)> handler)
{
    on(u"MouseUp", mouseEvent(std::move(handler)));
}

void Control::onValidate(std::function<void(bool&)> handler)
{
    on(u"Validate", [handler = std::move(handler)](std::vector<Variant>& args) {
        if (args.empty())
            throw AutomationError(err::WrongArgumentCount);
        bool cancel = CBool(args[0]);
        handler(cancel);
        args[0] = cancel;
    });
}

}  // namespace vm::forms
