#pragma once

#include <exception>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/ui/Ui.h"

namespace vm::frontend::qt {

// An error that escapes an event handler is shown as the platform's run-time error
// message instead of ending the program.
template <typename Body> auto guarded(Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const automation::AutomationError& error) {
        platform::ui::ui().messageBox(
            u"Run-time error '" + automation::CStr(error.number()) + u"':\n\n" + error.description(),
            platform::ui::msgbox::Critical, error.source().empty() ? u"vm003" : error.source());
    } catch (const std::exception& error) {
        platform::ui::ui().messageBox(automation::fromUtf8(error.what()), platform::ui::msgbox::Critical, u"vm003");
    }
    return decltype(body())();
}

}  // namespace vm::frontend::qt
