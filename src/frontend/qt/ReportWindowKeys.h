#pragma once

#include <QObject>

#include "forms/Form.h"

class QScrollBar;

namespace vm::frontend::qt {

class RichTextView;

/// What a person expects of the report window beyond its controls: while the page is
/// not being edited, PageDown and PageUp turn the page and Ctrl+Home and Ctrl+End go to
/// the first and the last; the mouse wheel turned on past the end of a page turns it.
/// Each clicks the model's page button, so it does exactly what that button does, and
/// nothing while the button is disabled or hidden. Ctrl+F, F3 and Shift+F3 reach the
/// find bar from anywhere in the window.
class ReportWindowKeys : public QObject {
public:
    /// Watches `view`, the report's page; the form must be the report window's.
    ReportWindowKeys(forms::Form& form, RichTextView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool editing() const;
    // Clicks the page button `name`; false when it cannot be pressed.
    bool press(const char16_t* name);

    forms::Form& m_form;
    RichTextView& m_view;
};

}  // namespace vm::frontend::qt
