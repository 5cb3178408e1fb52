#include "forms/Application.h"

#include <algorithm>

#include "automation/Conversions.h"

namespace vm::forms {

Application& Application::current()
{
    thread_local Application application;
    return application;
}

int64_t Application::add(std::shared_ptr<Form> form)
{
    const int64_t id = m_nextId++;
    m_forms.push_back({ id, std::move(form) });
    return id;
}

void Application::remove(Form& form)
{
    const auto found
        = std::find_if(m_forms.begin(), m_forms.end(), [&](const Entry& e) { return e.form.get() == &form; });
    if (found == m_forms.end())
        return;
    for (Control* control : form.controls())
        m_due.erase(control);
    m_removed.push_back(std::move(found->form));
    m_forms.erase(found);
}

void Application::collect()
{
    m_removed.clear();
}

Form* Application::formById(int64_t id) const
{
    for (const auto& entry : m_forms) {
        if (entry.id == id)
            return entry.form.get();
    }
    return nullptr;
}

std::optional<int64_t> Application::idOf(const Form& form) const
{
    for (const auto& entry : m_forms) {
        if (entry.form.get() == &form)
            return entry.id;
    }
    return std::nullopt;
}

void Application::tick(int64_t ms)
{
    const int64_t end = m_now + std::max<int64_t>(ms, 0);
    for (;;) {
        // The running timers and when each falls due; a timer seen for the first time,
        // or enabled again, starts counting now.
        Control* next = nullptr;
        int64_t nextDue = end + 1;
        std::map<const Control*, int64_t> running;
        for (const auto& entry : m_forms) {
            for (Control* control : entry.form->controls()) {
                if (control->kind() != ControlKind::Timer || !control->enabled())
                    continue;
                const int32_t interval = automation::CLng(control->get(u"Interval"));
                if (interval <= 0)
                    continue;
                const auto known = m_due.find(control);
                const int64_t due = known != m_due.end() ? known->second : m_now + interval;
                running[control] = due;
                if (due < nextDue) {
                    nextDue = due;
                    next = control;
                }
            }
        }
        m_due = std::move(running);
        if (!next)
            break;
        m_now = nextDue;
        m_due[next] = nextDue + automation::CLng(next->get(u"Interval"));
        next->raise(u"Timer");
    }
    m_now = end;
}

}  // namespace vm::forms
