/*
 * Installs the per-thread factory that makes browsers, and lets a form's web browser control
 * expose LocationURL.
 */
#include "browser/WebBrowser.h"

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "browser/HeadlessBrowser.h"

namespace vm::browser {

namespace {

WebBrowserFactory& factory()
{
    // Each thread holds its own factory, and an empty std::function is what makes createWebBrowser
    // fall back to HeadlessBrowser.
    thread_local WebBrowserFactory installed;
    return installed;
}

}  // namespace

void setWebBrowserFactory(WebBrowserFactory replacement)
{
    factory() = std::move(replacement);
}

std::unique_ptr<WebBrowser> createWebBrowser()
{
    if (factory())
        return factory()();
    return std::make_unique<HeadlessBrowser>();
}

std::optional<automation::Variant> WebBrowserControl::get(std::u16string_view name) const
{
    // The name is matched ignoring case; any other name gives nullopt.
    if (automation::equalsIgnoreCase(name, u"LocationURL"))
        return automation::Variant(m_browser->locationUrl());
    return std::nullopt;
}

bool WebBrowserControl::set(std::u16string_view name, const automation::Variant&)
{
    // Writing LocationURL raises error 383; for any other name this returns false.
    if (automation::equalsIgnoreCase(name, u"LocationURL"))
        throw automation::AutomationError(383, u"Property is read-only");
    return false;
}

}  // namespace vm::browser
