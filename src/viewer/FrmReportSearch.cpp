// Search, highlight, the view's pop-up menu and editing.
#include "automation/Conversions.h"
#include "platform/ui/Ui.h"
#include "viewer/FrmReport.h"

namespace vm::viewer {

using namespace automation;

void FrmReport::search()
{
    auto& box = control(u"Text4");
    const auto markedLength = static_cast<int32_t>(box.text().size());
    box.setTag(u"0");
    m_rt1.setEnabled(false);
    {
        // The view hears of the marks once, when the search ends: following every match
        // would cost it a repaint each.
        const richtext::RichText::ChangeBatch batch(m_rt1);
        const auto bound = m_rt1.length();
        for (int32_t i = 0; i <= bound; ++i) {
            if (box.tag() == u"1")
                break;
            platform::ui::ui().doEvents();
            // The text searched for is the box's text of this moment; the length marked is
            // the one it had when Enter was pressed.
            const int32_t p = m_rt1.find(box.text(), i, m_rt1.length());
            i = p;
            if (p == -1)
                break;
            m_rt1.setSelStart(p);
            m_rt1.setSelLength(markedLength);
            m_rt1.setSelColor(CLng(control(u"TXt", 5).get(u"BackColor")));
            m_rt1.setSelBold(control(u"ChSearch").value() == 1);
        }
    }
    m_rt1.setEnabled(true);
}

void FrmReport::highlight()
{
    if (control(u"ChHighlighte").value() == 1)
        m_rt1.setSelBold(true);
    m_rt1.setSelColor(CLng(control(u"TXt", 6).get(u"BackColor")));
}

void FrmReport::showViewMenu(float x, float y)
{
    control(u"pppp").setEnabled(control(u"Check2").value() == 1);
    popupMenu(control(u"AQ"), x + 50, y + 525);
}

void FrmReport::switchEditing()
{
    if (control(u"Check2").value() == 1) {
        m_rt1.setLocked(false);
        control(u"Op", 1).setValue(1);
    } else {
        m_rt1.setLocked(true);
    }
}

}  // namespace vm::viewer
