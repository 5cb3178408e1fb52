#pragma once

#include <optional>
#include <utility>

#include "automation/AutomationError.h"

namespace vm::automation {

/// What a step that can fail returns: done, or the error that says why. For failures a
/// caller handles as a matter of course (a printer that is not there), where raising
/// would make every caller catch.
class Outcome {
public:
    static Outcome done() { return Outcome(); }
    Outcome(AutomationError error)
        : m_error(std::move(error))
    { }

    explicit operator bool() const { return !m_error; }
    /// Only after a failure.
    const AutomationError& error() const { return *m_error; }

private:
    Outcome() = default;
    std::optional<AutomationError> m_error;
};

}  // namespace vm::automation
