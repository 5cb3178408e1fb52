#pragma once

#include <QWidget>

#include "forms/Form.h"

namespace vm::frontend::qt {

/// The widget of a rich-text box control: a RichTextView on the form's rich-text model
/// of that control, whose mouse and keys reach the control's events (MouseDown, MouseUp,
/// Click, KeyDown, KeyPress — which may refuse the character —, KeyUp) before the view's
/// own handling. Null when the form holds no model for the control.
QWidget* createRichTextWidget(forms::Form& form, forms::Control& control, QWidget* parent);

}  // namespace vm::frontend::qt
