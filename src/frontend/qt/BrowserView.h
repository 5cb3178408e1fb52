#pragma once

#include <QPointer>
#include <QTextBrowser>

#include "browser/WebBrowser.h"
#include "forms/Control.h"

namespace vm::frontend::qt {

/// The embedded browser on a QTextBrowser: shows an HTML file (read in the system's code
/// page), follows links through navigate (so every navigation raises both events), zooms
/// the text in five steps from the stored text size, opens a print preview and a
/// page-setup dialog, and prints a copy of the page on the current printer with each
/// print command (a PDF job for the spool-directory backend). A page that asks for no
/// context menu ("onContextMenu='return false'") gets none. The view is made without a
/// parent and belongs to the form window that takes it, which deletes it while the form
/// lives; a view no window took is deleted with the BrowserView.
class BrowserView final : public QObject, public browser::WebBrowser {
public:
    BrowserView();
    ~BrowserView() override;

    /// The view; null once its window has deleted it.
    QTextBrowser* view() const { return m_view; }

    void navigate(std::u16string_view path) override;
    void execWB(browser::BrowserCommand command, browser::CommandOption option, const automation::Variant& input,
        automation::Variant* output) override;
    void typeIntoNextDialog(std::u16string_view keys, int delayMs) override;
    std::u16string locationUrl() const override { return m_location; }

    int32_t zoom() const { return m_zoom; }
    bool landscape() const { return m_landscape; }

private:
    void setZoom(int32_t step);
    void printCopy();
    void preview();
    void pageSetup();
    void typePendingKeys();

    QPointer<QTextBrowser> m_view;
    std::u16string m_location;
    int32_t m_zoom = browser::MediumZoom;
    double m_baseFontSize = 0;
    bool m_landscape = false;
    std::u16string m_pendingKeys;
    int m_pendingDelayMs = 0;
};

/// The widget of a web browser control: the control's BrowserView, put in `parent`;
/// null when the control has none.
QWidget* createBrowserWidget(forms::Control& control, QWidget* parent);

/// Makes the preview windows' browsers BrowserViews from now on.
void installBrowserView();

}  // namespace vm::frontend::qt
