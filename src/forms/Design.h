#pragma once

#include <string_view>

#include "forms/Control.h"

// Helpers for the design tables of the forms: each returns the control, so a table line
// reads captioned(place(add(...), left, top, width, height), caption).
namespace vm::forms {

/// Sets the geometry in twips.
inline Control& place(Control& control, double left, double top, double width, double height)
{
    control.set(u"Left", left);
    control.set(u"Top", top);
    control.set(u"Width", width);
    control.set(u"Height", height);
    return control;
}

inline Control& captioned(Control& control, std::u16string_view caption)
{
    control.setCaption(caption);
    return control;
}

}  // namespace vm::forms
