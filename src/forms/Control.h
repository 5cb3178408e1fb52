#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "automation/Variant.h"
#include "forms/ControlKind.h"

namespace vm::forms {

class Form;

/// Mouse buttons and shift states as the platform numbers them.
namespace mouse {
inline constexpr int16_t Left = 1;
inline constexpr int16_t Right = 2;
inline constexpr int16_t Middle = 4;
}  // namespace mouse
namespace shift {
inline constexpr int16_t Shift = 1;
inline constexpr int16_t Ctrl = 2;
inline constexpr int16_t Alt = 4;
}  // namespace shift

/// An event handler takes the event's arguments; by-reference arguments (a key
/// code the handler may refuse, a cancel flag) are changed in place.
using EventHandler = std::function<void(std::vector<automation::Variant>& args)>;

/// Properties a control delegates to a model of its own (the rich-text box to its
/// rich-text model). `get` returns nothing for a property it does not hold.
class PropertyDelegate {
public:
    virtual ~PropertyDelegate() = default;
    virtual std::optional<automation::Variant> get(std::u16string_view name) const = 0;
    /// True when the delegate took the assignment.
    virtual bool set(std::u16string_view name, const automation::Variant& value) = 0;
    /// The names of the properties it holds, for a listing of all properties.
    virtual std::vector<std::u16string> names() const = 0;
};

/// One control of a form: its properties (by name, case-insensitive; geometry in twips)
/// and its events, with the platform's semantics: assigning Value to a check box or an
/// option button raises Click, assigning Text raises Change, selecting an option
/// clears the other options of its container, and so on.
class Control {
public:
    Control(Form& form, ControlKind kind, std::u16string name, std::optional<int> index, Control* container);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return m_form; }
    ControlKind kind() const { return m_kind; }
    const std::u16string& name() const { return m_name; }
    std::optional<int> index() const { return m_index; }
    Control* container() const { return m_container; }

    /// Reads a property; an unknown name raises 438.
    automation::Variant get(std::u16string_view name) const;
    /// Assigns a property as code would, raising the events the assignment raises.
    void set(std::u16string_view name, const automation::Variant& value);
    /// Every property with its value, names as the platform spells them.
    std::vector<std::pair<std::u16string, automation::Variant>> properties() const;
    bool has(std::u16string_view name) const;

    // Typed access to the common properties.
    std::u16string caption() const;
    void setCaption(std::u16string_view caption) { set(u"Caption", std::u16string(caption)); }
    std::u16string text() const;
    void setText(std::u16string_view text) { set(u"Text", std::u16string(text)); }
    int32_t value() const;  // check box 0/1/2, option -1/0 (True/False), scroll bar
    void setValue(int32_t value);
    bool visible() const;
    void setVisible(bool visible) { set(u"Visible", visible); }
    bool enabled() const;
    void setEnabled(bool enabled) { set(u"Enabled", enabled); }
    std::u16string tag() const;
    void setTag(std::u16string_view tag) { set(u"Tag", std::u16string(tag)); }
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void move(double left, double top);
    void setFontBold(bool bold) { set(u"FontBold", bold); }
    bool fontBold() const;
    std::u16string toolTipText() const;

    // List boxes and combo boxes.
    void addItem(std::u16string_view item);
    void clearItems();
    const std::vector<std::u16string>& items() const { return m_items; }
    int32_t listIndex() const;
    void setListIndex(int32_t index);

    /// Gives properties to a model of the control's own; not owned.
    void setDelegate(PropertyDelegate* delegate) { m_delegate = delegate; }
    PropertyDelegate* delegate() const { return m_delegate; }

    // Events: handlers wired by name ("Click", "KeyPress", ...).
    void on(std::u16string_view event, EventHandler handler);
    void onClick(std::function<void()> handler);
    void onChange(std::function<void()> handler);
    /// The key code may be changed; 0 refuses the key.
    void onKeyPress(std::function<void(int16_t& keyAscii)> handler);
    void onKeyDown(std::function<void(int16_t& keyCode, int16_t shift)> handler);
    void onKeyUp(std::function<void(int16_t& keyCode, int16_t shift)> handler);
    void onMouseDown(std::function<void(int16_t button, int16_t shift, float x, float y)> handler);
    void onMouseMove(std::function<void(int16_t button, int16_t shift, float x, float y)> handler);
    void onMouseUp(std::function<void(int16_t button, int16_t shift, float x, float y)> handler);
    void onLostFocus(std::function<void()> handler);
    void onGotFocus(std::function<void()> handler);
    void onTimer(std::function<void()> handler);
    void onDblClick(std::function<void()> handler);
    /// Setting `cancel` keeps the focus in the control.
    void onValidate(std::function<void(bool& cancel)> handler);

    /// Raises an event with its arguments; an event without a handler does nothing.
    void raise(std::u16string_view event, std::vector<automation::Variant>& args);
    void raise(std::u16string_view event);
    bool handles(std::u16string_view event) const;

private:
    void setItems(const automation::Variant& list);
    void selectOption();

    Form& m_form;
    ControlKind m_kind;
    std::u16string m_name;
    std::optional<int> m_index;
    Control* m_container;
    std::map<std::u16string, std::pair<std::u16string, automation::Variant>> m_properties;  // lower-case key
    std::vector<std::u16string> m_items;
    std::map<std::u16string, EventHandler> m_handlers;  // lower-case event name
    PropertyDelegate* m_delegate = nullptr;
};

}  // namespace vm::forms
