/*
 * Implements WebBrowser with no display, so callers can check what the window asked of its
 * browser. Every call is appended to m_calls before anything else is done. navigate sets the
 * location, reports beforeNavigate and marks a load in progress. completeNavigation ends that
 * load, either right away or later while a hold is on. Only the Zoom command changes any state.
 */
#include "browser/HeadlessBrowser.h"

#include <utility>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace vm::browser {

using namespace automation;

void HeadlessBrowser::navigate(std::u16string_view path)
{
    m_calls.push_back(BrowserCall { BrowserCall::Kind::Navigate, {}, {}, {}, std::u16string(path), 0 });
    // The location is set before beforeNavigate, so a listener that reads locationUrl already sees
    // the new path.
    m_location = path;
    if (events())
        events()->beforeNavigate(path);
    m_loading = true;
    // While held, a second navigate leaves a single load pending, and its completion reports the
    // latest location.
    if (!m_hold)
        completeNavigation();
}

void HeadlessBrowser::completeNavigation()
{
    if (!m_loading)
        return;
    // The flag is cleared before documentComplete, so a navigate started from that handler begins
    // a load of its own, and a repeated completeNavigation reports nothing.
    m_loading = false;
    if (events())
        events()->documentComplete(m_location);
}

void HeadlessBrowser::execWB(BrowserCommand command, CommandOption option, const Variant& input, Variant* output)
{
    m_calls.push_back(BrowserCall { BrowserCall::Kind::Exec, command, option, input, {}, 0 });
    if (command != BrowserCommand::Zoom)
        return;
    // The output is read before any new step is stored, so a call with both input and output
    // returns the previous step.
    if (output)
        *output = m_zoom;
    if (!input.isEmpty()) {
        const int32_t step = CLng(input);
        // An out-of-range step throws after the call has been recorded and leaves m_zoom
        // unchanged.
        if (step < MinimumZoom || step > MaximumZoom)
            throw AutomationError(err::InvalidProcedureCall);
        m_zoom = step;
    }
}

void HeadlessBrowser::typeIntoNextDialog(std::u16string_view keys, int delayMs)
{
    m_calls.push_back(BrowserCall { BrowserCall::Kind::TypeKeys, {}, {}, {}, std::u16string(keys), delayMs });
}

std::vector<BrowserCall> HeadlessBrowser::takeCalls()
{
    // std::exchange hands back the recorded calls and leaves an empty list for the next take.
    return std::exchange(m_calls, {});
}

std::vector<BrowserCall> HeadlessBrowser::calls(BrowserCommand command) const
{
    std::vector<BrowserCall> found;
    for (const auto& call : m_calls) {
        if (call.kind == BrowserCall::Kind::Exec && call.command == command)
            found.push_back(call);
    }
    return found;
}

}  // namespace vm::browser
