#pragma once

#include <QPointer>
#include <QWebEngineView>

#include "browser/WebBrowser.h"
#include "forms/Control.h"
#include "frontend/qt/BrowserPrinting.h"
#include "platform/spool/PrinterCatalogue.h"

namespace vm::frontend::qt {

/// The embedded browser on Qt WebEngine (Chromium): shows a page as Chromium shows it,
/// raises both events for every navigation, a followed link included (document-complete
/// once the engine has loaded the page), zooms the page in five
/// steps from the stored text size, opens a print preview and a page-setup dialog, and
/// prints the page: the engine prints it to PDF on the printer's paper within the page
/// setup's margins, content too wide for the page scaled down to its width, the header
/// and footer go on every page, and the PDF is one job of the printer (a PDF job file for
/// the spool-directory backend). A print command without prompting prints one copy on
/// the current printer; with prompting it first shows the print dialog, which starts at
/// the copies given as the command's input and chooses the printer (or a PDF file), the
/// copies, the pages and two-sided printing; cancelling it prints nothing. The view is
/// made without a parent and belongs to the form window that takes it, which deletes it
/// while the form lives; a view no window took is deleted with the BrowserView.
class BrowserView final : public QObject, public browser::WebBrowser {
public:
    BrowserView();
    ~BrowserView() override;

    /// The view; null once its window has deleted it.
    QWebEngineView* view() const { return m_view; }

    void navigate(std::u16string_view path) override;
    void execWB(browser::BrowserCommand command, browser::CommandOption option, const automation::Variant& input,
        automation::Variant* output) override;
    void typeIntoNextDialog(std::u16string_view keys, int delayMs) override;
    std::u16string locationUrl() const override { return m_location; }

    int32_t zoom() const { return m_zoom; }
    bool landscape() const { return m_landscape; }
    /// True while the engine loads a page.
    bool loading() const { return m_loading; }

private:
    /// Raises before-navigate and waits for `url` to load as `path`.
    void startNavigation(std::u16string_view path, const QUrl& url);
    void setZoom(int32_t step);
    void printCopy();
    void printWithDialog(int copies);
    // The installed printer of that name; throws when there is none or the page cannot print.
    platform::spool::PrinterInfo printerToUse(std::u16string_view name) const;
    // The page printed to PDF on the printer's paper.
    std::string printout(const platform::spool::PrinterInfo& printer);
    void send(const platform::spool::PrinterInfo& printer, std::string_view pdf, int copies, bool twoSided);
    PrintedPageSource printedSource();
    void preview();
    void pageSetup();
    void typePendingKeys();
    QPageLayout printerPage(std::u16string_view printer) const;
    void waitUntilLoaded();

    QPointer<QWebEngineView> m_view;
    std::u16string m_location;
    int32_t m_zoom = browser::MediumZoom;
    bool m_landscape = false;
    bool m_loading = false;
    QUrl m_requested;
    bool m_rendererFailed = false;  // the engine's renderer stopped on the page
    std::u16string m_pendingKeys;
    int m_pendingDelayMs = 0;
};

/// The widget of a web browser control: the control's BrowserView, put in `parent`;
/// null when the control has none.
QWidget* createBrowserWidget(forms::Control& control, QWidget* parent);

/// Makes the preview windows' browsers BrowserViews from now on.
void installBrowserView();

}  // namespace vm::frontend::qt
