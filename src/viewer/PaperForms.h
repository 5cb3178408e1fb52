#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "escp/Interpreter.h"
#include "escp/PageDescription.h"
#include "viewer/PageModel.h"

namespace vm::viewer {

/// The loaded pages as the printer engine prints them, for the paper view. A page is read
/// with the settings the pages before it leave (a pitch, a character table, a form length
/// set once at the start), so the engine must pass every earlier page; its state is kept
/// at every `Stride`-th page it passes, and turning to any page then reads at most
/// `Stride` pages instead of all before it (tens of thousands in a large ledger).
class PaperForms {
public:
    static constexpr int32_t Stride = 64;

    explicit PaperForms(const PageModel& pages);
    PaperForms(const PaperForms&) = delete;
    PaperForms& operator=(const PaperForms&) = delete;

    /// The first form the printer prints of page `index`; a page that prints nothing gives
    /// an empty form.
    escp::Page firstForm(int32_t index);
    /// Forgets the kept states: the pages were loaded anew.
    void clear();
    /// The printer's graphic table (an iconv name) the pages are read with from now on.
    void setCodePage(std::string codePage);

private:
    void keep(escp::Page&& form);

    const PageModel& m_pages;
    escp::InterpreterOptions m_printer;
    std::vector<escp::Interpreter> m_starts;  // the engine before page k * Stride
    bool m_reading = false;  // the page asked for is being read
    std::optional<escp::Page> m_form;
};

/// The text of a printed form, to copy: a line for each line printed, top to bottom,
/// each run at the column (of 10 cpi) where it starts, so that columns of figures stay
/// columns; lines end with LF.
std::u16string formText(const escp::Page& form);

}  // namespace vm::viewer
