#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "automation/Variant.h"
#include "forms/Control.h"

// The embedded web browser as the preview window uses it: navigation with its two
// events, and the command call with the browser's command identifiers. One
// implementation keeps everything as a record (headless); the Qt front end shows pages.
namespace vm::browser {

/// The browser's command identifiers, numbered as the platform numbers them.
enum class BrowserCommand : int32_t {
    Print = 6,
    PrintPreview = 7,
    PageSetup = 8,
    Zoom = 19,  // the text size, step 0 (smallest) to 4 (largest)
};

/// How a command runs, numbered as the platform numbers it.
enum class CommandOption : int32_t {
    PromptUser = 1,
    DoNotPromptUser = 2,
};

/// Smallest and largest zoom step, and the one a browser starts with.
inline constexpr int32_t MinimumZoom = 0;
inline constexpr int32_t MaximumZoom = 4;
inline constexpr int32_t MediumZoom = 2;

/// What the window hears of its browser.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    /// A navigation starts (a navigate call, or a link the user follows).
    virtual void beforeNavigate(std::u16string_view url) = 0;
    /// The page is shown.
    virtual void documentComplete(std::u16string_view url) = 0;
};

class WebBrowser {
public:
    virtual ~WebBrowser() = default;

    /// Not owned; null to stop listening.
    void setEvents(BrowserEvents* events) { m_events = events; }

    /// Starts showing `path` (a file path or a URL): beforeNavigate first, documentComplete
    /// once the page is there (at once or later, as the implementation loads). A path
    /// that does not exist shows the browser's error page.
    virtual void navigate(std::u16string_view path) = 0;
    /// The browser's command call. Zoom with an `output` reads the step into it (a Long);
    /// Zoom with an `input` sets the step (0 to 4, else error 5). Print prints the page
    /// once on the current printer; PrintPreview and PageSetup open their dialogs.
    virtual void execWB(
        BrowserCommand command, CommandOption option, const automation::Variant& input, automation::Variant* output)
        = 0;
    /// Keys typed into the dialog that the next command opens, `delayMs` after it opens,
    /// in the platform's SendKeys notation ("{TAB}", "{DOWN}", "{ENTER}").
    virtual void typeIntoNextDialog(std::u16string_view keys, int delayMs) = 0;
    /// The page shown (or loading).
    virtual std::u16string locationUrl() const = 0;

protected:
    BrowserEvents* events() const { return m_events; }

private:
    BrowserEvents* m_events = nullptr;
};

/// Makes the browsers of the running front end; headless ones when none is installed.
using WebBrowserFactory = std::function<std::unique_ptr<WebBrowser>()>;
void setWebBrowserFactory(WebBrowserFactory factory);
std::unique_ptr<WebBrowser> createWebBrowser();

/// Gives a web browser control of a form its browser: the control reads LocationURL
/// from it, and a front end finds the browser to show through the control's delegate.
class WebBrowserControl final : public forms::PropertyDelegate {
public:
    explicit WebBrowserControl(std::unique_ptr<WebBrowser> browser)
        : m_browser(std::move(browser))
    { }

    WebBrowser& browser() const { return *m_browser; }

    std::optional<automation::Variant> get(std::u16string_view name) const override;
    bool set(std::u16string_view name, const automation::Variant& value) override;
    std::vector<std::u16string> names() const override { return { u"LocationURL" }; }

private:
    std::unique_ptr<WebBrowser> m_browser;
};

}  // namespace vm::browser
