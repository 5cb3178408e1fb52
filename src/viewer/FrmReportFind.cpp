// The find bar: a search across the whole report, beside the page search of the
// original window.
#include "automation/Format.h"
#include "forms/Design.h"
#include "platform/ui/Ui.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;
using forms::captioned;
using forms::ControlKind;
using forms::place;

namespace {

constexpr int16_t KeyEnter = 13;
constexpr int16_t KeyEscape = 27;
constexpr int16_t KeyF = 70;
constexpr int16_t KeyF3 = 114;

// Bytes counted between two looks at the user interface: a fraction of a second.
constexpr size_t CountingStep = size_t { 64 } << 20;

std::u16string grouped(int64_t value)
{
    return Format(Variant(static_cast<double>(value)), u"#,##0");
}

}  // namespace

void FrmReport::designFindBar()
{
    // Under the page, above the bottom bar, while it is open (see placeFindBar).
    auto& find = place(add(ControlKind::Frame, u"FrFind"), 30, 15000, 12000, 450);
    find.setVisible(false);
    captioned(place(add(ControlKind::Label, u"LbFind", std::nullopt, &find), 0, 100, 1300, 300), texts::FindLabel);
    place(add(ControlKind::TextBox, u"TxFind", std::nullopt, &find), 1300, 80, 2200, 330);
    captioned(place(add(ControlKind::CommandButton, u"CmdFindPrev", std::nullopt, &find), 3600, 60, 1800, 375),
        texts::FindPrevious);
    captioned(place(add(ControlKind::CommandButton, u"CmdFindNext", std::nullopt, &find), 5450, 60, 1500, 375),
        texts::FindNext);
    captioned(place(add(ControlKind::CheckBox, u"ChFindCase", std::nullopt, &find), 7050, 100, 1400, 300),
        texts::FindMatchCase);
    place(add(ControlKind::Label, u"LbFindCount", std::nullopt, &find), 8600, 100, 2200, 300);
    captioned(place(add(ControlKind::CommandButton, u"CmdFindClose", std::nullopt, &find), 10850, 60, 1100, 375),
        texts::FindClose);
}

void FrmReport::wireFindBar()
{
    auto& text = control(u"TxFind");
    text.onKeyDown([this](int16_t& keyCode, int16_t shift) {
        if (keyCode == KeyEnter) {
            findAgain(!(shift & forms::shift::Shift));
            keyCode = 0;
        } else if (keyCode == KeyEscape) {
            closeFindBar();
        } else if (findKey(keyCode, shift)) {
            keyCode = 0;
        }
    });
    // Enter finds; it types nothing into the box.
    text.onKeyPress([](int16_t& key) {
        if (key == KeyEnter)
            key = 0;
    });
    const auto forget = [this] {
        m_search.reset();
        m_lastMatch.reset();
        control(u"LbFindCount").setCaption(u"");
    };
    text.onChange(forget);
    control(u"ChFindCase").onClick(forget);
    control(u"CmdFindNext").onClick([this] { findAgain(true); });
    control(u"CmdFindPrev").onClick([this] { findAgain(false); });
    control(u"CmdFindClose").onClick([this] { closeFindBar(); });
}

bool FrmReport::findKey(int16_t keyCode, int16_t shift)
{
    if (keyCode == KeyF && shift == forms::shift::Ctrl) {
        openFindBar();
        return true;
    }
    if (keyCode == KeyF3 && (shift & ~forms::shift::Shift) == 0) {
        findAgain(!(shift & forms::shift::Shift));
        return true;
    }
    return false;
}

void FrmReport::placeFindBar()
{
    auto& find = control(u"FrFind");
    auto& page = control(u"Rt1");
    const double height = pageHeight();
    if (height <= 0)
        return;
    page.set(u"Height", height);
    find.move(30, page.top() + height);
}

void FrmReport::openFindBar()
{
    control(u"FrFind").setVisible(true);
    placeFindBar();
    auto& text = control(u"TxFind");
    text.set(u"SelStart", int32_t { 0 });
    text.set(u"SelLength", static_cast<int32_t>(text.text().size()));
    setFocus(text);
}

void FrmReport::closeFindBar()
{
    control(u"FrFind").setVisible(false);
    placeFindBar();
    setFocus(control(u"Rt1"));
}

ReportSearch* FrmReport::countedSearch()
{
    if (!m_search)
        m_search.emplace(m_pages, control(u"TxFind").text(), control(u"ChFindCase").value() == 1);
    const platform::ui::Hourglass hourglass;
    auto& count = control(u"LbFindCount");
    while (m_search && !m_search->countSome(CountingStep)) {
        count.setCaption(
            std::u16string(texts::FindSearching) + grouped(static_cast<int64_t>(m_search->progress() * 100)) + u"%");
        // Typing into the box meanwhile drops this search: the next Enter starts anew.
        platform::ui::ui().doEvents();
    }
    return m_search ? &*m_search : nullptr;
}

void FrmReport::findAgain(bool forward)
{
    auto& text = control(u"TxFind");
    if (!control(u"FrFind").visible() || text.text().empty()) {
        openFindBar();
        return;
    }
    ReportSearch* search = countedSearch();
    if (!search)
        return;
    // The continuous view holds the whole report: there the caret tells the page too.
    const bool continuous = control(u"Check3").value() == 1;
    const int32_t caret = m_rt1.selStart();
    const int32_t page = continuous ? m_pages.pageOfOffset(static_cast<size_t>(caret)) : CurrentPage;
    const int32_t position = continuous ? caret - static_cast<int32_t>(m_pages.pageOffset(page)) : caret;
    // From the match found last while it is still selected, else from the caret.
    const bool atLast = m_lastMatch && m_lastMatch->page == page && m_lastMatch->position == position;
    const int32_t from = atLast ? position : (forward ? position - 1 : position);
    const auto match = forward ? search->next(page, from) : search->previous(page, from);
    auto& count = control(u"LbFindCount");
    if (!match) {
        count.setCaption(texts::FindNoMatch);
        return;
    }
    m_lastMatch = match;
    if (!continuous && match->page != CurrentPage) {
        CurrentPage = match->page;
        showPage(CurrentPage);
        setPageLabels();
        control(u"CmdBck").setEnabled(CurrentPage > 0);
        control(u"CmdNxt").setEnabled(CurrentPage < pageCount() - 1);
    }
    m_rt1.setSelStart(match->position + (continuous ? static_cast<int32_t>(m_pages.pageOffset(match->page)) : 0));
    m_rt1.setSelLength(static_cast<int32_t>(text.text().size()));
    count.setCaption(std::u16string(texts::FindMatch) + grouped(match->ordinal) + std::u16string(texts::FindOf)
        + grouped(search->total()));
    control(u"Timer1").setTag(u"0");
}

}  // namespace vm::viewer
