#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vm::platform::spool {

/// The outcome of one spooler step: done, or failed with the reason (UTF-8, for
/// messages). Every step of a backend answers with one of these.
class [[nodiscard]] SpoolStatus {
public:
    static SpoolStatus done() { return SpoolStatus(std::nullopt); }
    static SpoolStatus failed(std::string reason) { return SpoolStatus(std::move(reason)); }

    bool ok() const { return !m_reason; }
    explicit operator bool() const { return ok(); }
    /// Why the step failed; empty when it did not.
    const std::string& reason() const
    {
        static const std::string none;
        return m_reason ? *m_reason : none;
    }

private:
    explicit SpoolStatus(std::optional<std::string> reason)
        : m_reason(std::move(reason))
    { }

    std::optional<std::string> m_reason;
};

}  // namespace vm::platform::spool
