#pragma once

#include <memory>

#include "automation/Object.h"
#include "forms/Control.h"

namespace vm::forms {

/// A control (or a form, through its self()) seen as an automation object: its
/// properties are read and assigned late-bound, by name, as the helpers that take "any
/// object with Left, Top, Width and Height" do. The control must outlive the object.
class ControlObject : public automation::Object {
public:
    explicit ControlObject(Control& control)
        : m_control(control)
    { }

    std::u16string className() const override;
    automation::Variant invoke(
        std::u16string_view member, automation::InvokeKind kind, std::vector<automation::Variant>& args) override;

private:
    Control& m_control;
};

}  // namespace vm::forms
