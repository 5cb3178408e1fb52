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
        m_starts.emplace_back(m_printer, [this](escp::Page&& form) { keep(std::move(form)); });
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

void PaperForms::setCodePage(std::string codePage)
{
    m_printer.codePage = std::move(codePage);
    clear();
}

std::u16string formText(const escp::Page& form)
{
    constexpr int32_t ColumnWidth = 36;  // 10 cpi, in 1/360 inch
    std::vector<const escp::TextRun*> runs;
    for (const escp::TextRun& run : form.runs)
        runs.push_back(&run);
    std::stable_sort(runs.begin(), runs.end(),
        [](const auto* a, const auto* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
    std::u16string text;
    std::u16string line;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto column = static_cast<size_t>(std::max(0, runs[i]->x / ColumnWidth));
        if (line.size() < column)
            line.append(column - line.size(), u' ');
        line += runs[i]->text;
        if (i + 1 == runs.size() || runs[i + 1]->y != runs[i]->y) {
            text += line + u'\n';
            line.clear();
        }
    }
    return text;
}

void PaperForms::keep(escp::Page&& form)
{
    if (m_reading && !m_form)
        m_form = std::move(form);
}

}  // namespace vm::viewer
