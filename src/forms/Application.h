#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/Form.h"

namespace vm::forms {

/// The loaded windows of the calling thread, in load order, with an id each, and the
/// clock that drives their timers. Headless the clock is virtual and moves only when
/// told; a front end moves it with real time.
class Application {
public:
    static Application& current();

    int64_t add(std::shared_ptr<Form> form);
    /// Removes an unloading window. Its object lives on until collect(), so that a
    /// handler that unloads its own window can still return.
    void remove(Form& form);
    /// Lets go of removed windows; call between events, never inside a handler.
    void collect();

    struct Entry {
        int64_t id;
        std::shared_ptr<Form> form;
    };
    const std::vector<Entry>& forms() const { return m_forms; }
    Form* formById(int64_t id) const;
    std::optional<int64_t> idOf(const Form& form) const;

    /// Called whenever a window is shown, so that a front end can present it.
    void setShowHook(std::function<void(Form&)> hook) { m_showHook = std::move(hook); }
    void formShown(Form& form)
    {
        if (m_showHook)
            m_showHook(form);
    }

    Form* activeForm() const { return m_active; }
    void setActiveForm(Form* form) { m_active = form; }

    /// Moves the clock on by `ms` milliseconds; every enabled timer with an interval
    /// fires each time it falls due, in time order.
    void tick(int64_t ms);
    int64_t now() const { return m_now; }

private:
    std::vector<Entry> m_forms;
    std::vector<std::shared_ptr<Form>> m_removed;
    Form* m_active = nullptr;
    int64_t m_nextId = 1;
    int64_t m_now = 0;
    std::map<const Control*, int64_t> m_due;  // next due time of each running timer
    std::function<void(Form&)> m_showHook;
};

}  // namespace vm::forms
