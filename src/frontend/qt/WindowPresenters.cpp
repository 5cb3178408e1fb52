#include <QPointer>

#include "browser/BrowserTexts.h"
#include "browser/FrmBrowser.h"
#include "frontend/qt/FormPresenters.h"
#include "frontend/qt/FormWindow.h"
#include "frontend/qt/Label3DWidget.h"
#include "frontend/qt/PaperView.h"
#include "frontend/qt/QtText.h"
#include "frontend/qt/ReportWindowKeys.h"
#include "frontend/qt/RichTextView.h"
#include "viewer/FrmReport.h"

namespace vm::frontend::qt {

namespace {

// The report window pages by keyboard and wheel as people expect of a viewer, and shows
// the printed page beside the text.
class ReportWindowPresenter final : public FormPresenter {
public:
    ReportWindowPresenter(FormWindow& window, viewer::FrmReport& report)
    {
        if (auto* view = qobject_cast<RichTextView*>(window.widgetOf(report.control(u"Rt1")))) {
            new ReportWindowKeys(report, *view);
            m_paperView = new PaperView(report, view, view->parentWidget());
        }
    }
    void controlChanged(forms::Control&) override
    {
        if (m_paperView)
            m_paperView->sync();
    }

private:
    QPointer<PaperView> m_paperView;  // owned by the window, which may delete it first
};

// A person at the HTML preview chooses the printer, copies and pages; its zoom labels show
// the captions the zoom buttons of the intermediate edition have, instead of their names
// cut to two letters.
class BrowserWindowPresenter final : public FormPresenter {
public:
    BrowserWindowPresenter(FormWindow& window, browser::FrmBrowser& browserWindow)
    {
        browserWindow.offerPrintDialog();
        showCaptionAs(window.widgetOf(browserWindow.control(u"SpLebal2")), toQString(browser::texts::ZoomOutButton));
        showCaptionAs(window.widgetOf(browserWindow.control(u"SpLebal1")), toQString(browser::texts::ZoomInButton));
    }
};

}  // namespace

PresenterMakers windowPresenters()
{
    PresenterMakers makers;
    makers[typeid(viewer::FrmReport)] = [](FormWindow& window, forms::Form& form) {
        return std::make_unique<ReportWindowPresenter>(window, static_cast<viewer::FrmReport&>(form));
    };
    makers[typeid(browser::FrmBrowser)] = [](FormWindow& window, forms::Form& form) {
        return std::make_unique<BrowserWindowPresenter>(window, static_cast<browser::FrmBrowser&>(form));
    };
    return makers;
}

}  // namespace vm::frontend::qt
