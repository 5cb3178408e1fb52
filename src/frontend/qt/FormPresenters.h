#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "forms/Form.h"

namespace vm::frontend::qt {

class FormWindow;

/// What a window adds to the widgets of its controls for one kind of form (the report
/// window's keys and paper view, the HTML preview's print dialog): made once the
/// controls have their widgets, told of every property change after the window's own.
class FormPresenter {
public:
    virtual ~FormPresenter() = default;
    virtual void controlChanged(forms::Control&) { }
};

using PresenterMaker = std::function<std::unique_ptr<FormPresenter>(FormWindow& window, forms::Form& form)>;

using PresenterMakers = std::map<std::type_index, PresenterMaker>;

/// The presenters of the component's windows, by the type of their form: the report
/// window and the HTML preview window.
PresenterMakers windowPresenters();

/// The presenter of `form`'s type for `window`; null when there is none.
std::unique_ptr<FormPresenter> presenterFor(FormWindow& window, forms::Form& form);

}  // namespace vm::frontend::qt
