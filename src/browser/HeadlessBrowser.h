#pragma once

#include <vector>

#include "browser/WebBrowser.h"

namespace vm::browser {

/// One call the headless browser received, in order.
struct BrowserCall {
    enum class Kind { Navigate, Exec, TypeKeys };
    Kind kind = Kind::Exec;
    BrowserCommand command = BrowserCommand::Print;  // Exec
    CommandOption option = CommandOption::PromptUser;  // Exec
    automation::Variant input;  // Exec
    std::u16string text;  // Navigate: the path; TypeKeys: the keys
    int delayMs = 0;  // TypeKeys
};

/// A browser without a display: it records every call, keeps the zoom step (2 at the
/// start), completes each navigation at once (or, when held, at completeNavigation()),
/// and prints, previews and sets up pages only as records.
class HeadlessBrowser final : public WebBrowser {
public:
    void navigate(std::u16string_view path) override;
    void execWB(BrowserCommand command, CommandOption option, const automation::Variant& input,
        automation::Variant* output) override;
    void typeIntoNextDialog(std::u16string_view keys, int delayMs) override;
    std::u16string locationUrl() const override { return m_location; }

    int32_t zoom() const { return m_zoom; }
    /// While held, navigations wait for completeNavigation() (a page still loading).
    void holdNavigation(bool hold) { m_hold = hold; }
    /// Completes the navigation in progress, if any.
    void completeNavigation();
    /// A link on the page followed, as a person's click does.
    void followLink(std::u16string_view url) { navigate(url); }
    /// The calls since the last take, and forgets them.
    std::vector<BrowserCall> takeCalls();
    /// The Exec calls of one command since the last take, without forgetting any.
    std::vector<BrowserCall> calls(BrowserCommand command) const;

private:
    std::vector<BrowserCall> m_calls;
    std::u16string m_location;
    int32_t m_zoom = MediumZoom;
    bool m_hold = false;
    bool m_loading = false;
};

}  // namespace vm::browser
