#include "viewer/PaperForms.h"

#include <algorithm>
#include <utility>

namespace vm::viewer {

PaperForms::PaperForms(const PageModel& pages)
    : m_pages(pages)
{ }

escp::Page PaperForms::firstForm(int32_t index)
{
    // The kept engines' sink is this object's, so their copies report here too.
    if (m_starts.empty())
        m_starts.emplace_back(escp::InterpreterOptions {}, [this](escp::Page&& form) { keep(std::move(form)); });
    const size_t start = std::min(m_starts.size() - 1, static_cast<size_t>(index / Stride));
    escp::Interpreter engine = m_starts[start];
    for (int32_t page = static_cast<int32_t>(start) * Stride; page < index; ++page) {
        engine.skim(m_pages.pageBytes(page));
        engine.skim("\f");
        const int32_t next = page + 1;
        if (next % Stride == 0 && m_starts.size() == static_cast<size_t>(next / Stride))
            m_starts.push_back(engine);
    }
    m_form.reset();
    m_reading = true;
    engine.feed(m_pages.pageBytes(index));
    engine.finish();
    m_reading = false;
    return m_form ? std::move(*m_form) : escp::Page {};
}

void PaperForms::clear()
{
    m_starts.clear();
    m_form.reset();
}

void PaperForms::keep(escp::Page&& form)
{
    if (m_reading && !m_form)
        m_form = std::move(form);
}

}  // namespace vm::viewer
