#pragma once

namespace vm::forms {

/// The kinds of controls the component's windows are made of.
enum class ControlKind {
    Form,
    Label,
    TextBox,
    CommandButton,  // push buttons of every make
    CheckBox,
    OptionButton,
    Frame,
    ListBox,
    ComboBox,
    VScrollBar,
    Timer,
    Image,
    RichTextBox,
    CommonDialog,
    Menu,
    MenuItem,
    Label3D,
    WebBrowser,
};

const char* kindName(ControlKind kind);

}  // namespace vm::forms
