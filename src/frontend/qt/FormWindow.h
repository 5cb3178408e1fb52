#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "forms/Form.h"

class QLineEdit;

namespace vm::frontend::qt {

class FormPresenter;

/// Presents one form of the forms model as a Qt window and keeps both in step: every
/// property the model changes is carried to the control's widget, and what a person
/// does to a widget reaches the model as the platform's events (clicks, keys the model
/// may refuse, mouse buttons with Shift and Ctrl, focus, resize, close). The model
/// decides: a click on a check box changes the model's value, and the widget follows.
/// Geometry is in twips in the model, in pixels on screen. A window's Left and Top place
/// its frame on the screen, its Width and Height are its client area (what Resize reports);
/// a maximised or minimised window keeps the size the desktop gives it. The form's
/// BackColor fills the window, BorderStyle, MinButton and MaxButton choose its frame.
/// The window shares the ownership of its form and deletes the controls' widgets before
/// it lets go of it, so that no widget outlives the model it presents.
class FormWindow : public QWidget, public forms::FormObserver {
public:
    explicit FormWindow(std::shared_ptr<forms::Form> form);
    ~FormWindow() override;

    forms::Form& form() { return *m_form; }
    /// The widget showing a control; null for controls without one (timers, dialogs).
    QWidget* widgetOf(const forms::Control& control) const;

    void propertyChanged(forms::Control& control, std::u16string_view property) override;
    void popupRequested(forms::Control& menu, double xTwips, double yTwips) override;
    void focusMoved(forms::Control& control) override;

    /// Twips per pixel of the screen the windows appear on (15 at 96 dpi).
    static double twipsPerPixel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // Files dropped on a window whose OLEDropMode is 1 reach its OLEDragDrop.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void watch(QObject* widget, forms::Control* control);
    QWidget* createWidget(forms::Control& control, QWidget* parent);
    void refresh(forms::Control& control);
    void refreshControl(forms::Control& control);
    void refreshAll();
    /// The window itself; `property` names what changed, empty for everything.
    void refreshWindow(forms::Control& self, std::u16string_view property);
    void applyWindowGeometry(const forms::Control& self, std::u16string_view property);
    void applyWindowState(const forms::Control& self);
    QRect screenArea() const;
    // Gives a sizable window that opens maximised, before it is first shown, its
    // remembered or designed normal place on the screen.
    void placeForFirstShow(const forms::Control& self);
    // Keeps such a window's normal place for the next start.
    void rememberPlacement();
    bool normalState() const;
    bool handleMouse(forms::Control& control, QEvent* event);
    bool handleKey(forms::Control& control, QEvent* event);
    void syncSelection(forms::Control& control);
    void showSelection(QLineEdit& edit, const forms::Control& control);
    void press(forms::Control& control);
    // Whether the point of `widget` lies on the widget of a control inside `control`.
    bool isOverAnotherControl(const QWidget& widget, const forms::Control& control, QPointF at) const;

    std::shared_ptr<forms::Form> m_form;
    std::map<const forms::Control*, QWidget*> m_widgets;
    std::map<const QObject*, forms::Control*> m_controls;
    forms::Control* m_pressed = nullptr;
    std::unique_ptr<FormPresenter> m_presenter;  // what the window adds for its kind of form
    bool m_refreshing = false;
    bool m_syncingSelection = false;
    bool m_firstShown = false;  // placeForFirstShow has run
    bool m_remembersPlacement = false;  // a text box's selection is being told to the model
    std::optional<Qt::WindowFlags> m_frameFlags;  // as last applied
};

/// Presents every window the model shows from now on, on the running QApplication.
void presentShownForms();

}  // namespace vm::frontend::qt
