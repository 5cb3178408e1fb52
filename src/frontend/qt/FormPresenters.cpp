#include "frontend/qt/FormPresenters.h"

namespace vm::frontend::qt {

namespace {

const PresenterMakers& makers()
{
    static const PresenterMakers registered = windowPresenters();
    return registered;
}

}  // namespace

std::unique_ptr<FormPresenter> presenterFor(FormWindow& window, forms::Form& form)
{
    const auto found = makers().find(typeid(form));
    return found == makers().end() ? nullptr : found->second(window, form);
}

}  // namespace vm::frontend::qt
