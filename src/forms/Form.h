#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Control.h"

namespace vm::forms {

/// What a front end presenting a form hears of it: a property that changed (also the
/// items of a list), and a pop-up menu the form asks to show.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void propertyChanged(Control& control, std::u16string_view property) = 0;
    virtual void popupRequested(Control& menu, double xTwips, double yTwips) = 0;
    /// The focus moved to `control` (by code, or following the front end's own move).
    virtual void focusMoved(Control& control) { (void)control; }
};

/// A window: its own properties and events (Load, Activate, Resize, Unload, and the
/// mouse events of the window itself) through self(), and its controls in design order.
/// Besides the common properties, self() has the window's WindowState (0 normal,
/// 1 minimised, 2 maximised), BorderStyle (0 none, 1 fixed single, 2 sizable, the default,
/// 3 fixed dialog, 4 fixed tool window, 5 sizable tool window; other values raise 380),
/// MinButton and MaxButton (both True by default), and OLEDropMode: 1 (manual) lets a
/// person drop files on the window, which raises the window's OLEDragDrop with the files'
/// paths as an Array of String, then Effect, Button, Shift, X and Y; 0 (the default)
/// refuses drops.
/// Forms never block: show() returns once the window is loaded, shown and activated.
class Form : public std::enable_shared_from_this<Form> {
public:
    explicit Form(std::u16string formName);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::u16string& formName() const { return m_formName; }
    Control& self() { return *m_self; }
    const Control& self() const { return *m_self; }

    /// Adds a control of the design table. Controls of one array share the name and
    /// differ in index.
    Control& add(
        ControlKind kind, std::u16string name, std::optional<int> index = std::nullopt, Control* container = nullptr);
    /// The named control; raises 730 for an unknown name and 340 for a missing index.
    Control& control(std::u16string_view name, std::optional<int> index = std::nullopt) const;
    Control* find(std::u16string_view name, std::optional<int> index = std::nullopt) const;
    std::vector<Control*> controls() const;

    /// Loads the window (raises Load) and registers it with the application; an error of
    /// Load unloads it again and reaches the caller. Loading twice does nothing.
    void load();
    /// Loads when needed, makes the window visible and activates it.
    void show();
    /// Raises Activate when the window was not the active one.
    void activate();
    /// The window's size changes (twips): raises Resize.
    void resize(double width, double height);
    /// Unloads the window: raises Unload, hides it and removes it from the application.
    void unload();
    bool isLoaded() const { return m_loaded; }

    /// The control with the focus, if any.
    Control* activeControl() const { return m_active; }
    /// Moves the focus as the platform does: Validate (which may keep the focus where it
    /// is), LostFocus of the old control, GotFocus of the new one. False when refused.
    bool setFocus(Control& control);

    /// A pop-up menu the window asks to show at a point of the window (twips). A front
    /// end shows it; the model keeps the last request.
    struct PopupRequest {
        Control* menu;
        double x;
        double y;
    };
    void popupMenu(Control& menu, double x, double y);
    std::optional<PopupRequest> lastPopup() const { return m_popup; }

    /// What a person's click does: focus, MouseDown, the value change of a check box or
    /// option button, MouseUp, Click. Disabled or hidden controls take no input.
    void click(Control& control, int16_t button = mouse::Left, int16_t shift = 0);
    /// What a person's typing does, key by key: KeyDown, KeyPress (a refused key inserts
    /// nothing), the insertion and Change, KeyUp.
    void type(Control& control, std::u16string_view text);
    /// The three steps of one typed key, for a front end that receives them apart.
    void keyDown(Control& control, int16_t keyCode, int16_t shift);
    /// KeyPress and, when not refused, the insertion; false when the key was refused.
    bool keyPress(Control& control, char16_t key);
    void keyUp(Control& control, int16_t keyCode, int16_t shift);

    /// The front end presenting this form, if any (not owned).
    void setObserver(FormObserver* observer) { m_observer = observer; }
    FormObserver* observer() const { return m_observer; }
    void notifyChanged(Control& control, std::u16string_view property)
    {
        if (m_observer)
            m_observer->propertyChanged(control, property);
    }

private:
    void typeKey(Control& control, char16_t key);
    void insertTyped(Control& control, char16_t typed);

    std::u16string m_formName;
    std::vector<std::unique_ptr<Control>> m_controls;
    Control* m_self = nullptr;
    Control* m_active = nullptr;
    std::optional<PopupRequest> m_popup;
    FormObserver* m_observer = nullptr;
    bool m_loaded = false;
};

}  // namespace vm::forms
