#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Variant.h"
#include "browser/WebBrowser.h"
#include "controls/SpLebal.h"
#include "forms/Form.h"
#include "settings/Edition.h"

namespace vm::browser {

/// `frmBrowser`, the HTML preview window: a page in an embedded browser with zoom
/// controls, the browser's print preview, and printing of a number of copies: without a
/// dialog, after which Print stays off until the Pre-View label is clicked, as hosts that
/// drive the window expect; or, in a window a person uses, through the browser's print
/// dialog, which starts at the copies box, and Print stays on. It takes the page from
/// `BrowserPath` when it loads and sets `WindowOpen` while loaded. A print switch of 0
/// forbids printing; orientation "L" asks for landscape pages through the browser's page
/// setup. There is one such window per thread.
class FrmBrowser : public forms::Form, private BrowserEvents {
public:
    /// A new window of the edition, not yet loaded; its browser comes from createWebBrowser().
    static std::shared_ptr<FrmBrowser> create(settings::Edition edition);
    /// The thread's loaded preview window, if any.
    static std::shared_ptr<FrmBrowser> loaded();

    /// `PreviewReportWindows`' window steps: shows the loaded window again, or loads and
    /// shows a new one; hands it the orientation and the print switch (not in the first
    /// edition, whose window has neither); then gives it the focus, which activates it.
    static std::shared_ptr<FrmBrowser> present(settings::Edition edition, std::u16string_view PL1, uint8_t RPrint);

    settings::Edition edition() const { return m_edition; }
    WebBrowser& browser() const { return m_browserControl->browser(); }
    /// The 3D zoom label of that name (current edition only), else null.
    controls::SpLebal* label3D(std::u16string_view name) const;

    // Window values.
    const std::u16string& path() const { return m_path; }
    const std::u16string& orientation() const { return m_orientation; }
    uint8_t printSwitch() const { return m_printSwitch; }
    automation::Variant ZoomLevel;

    /// Print asks the browser for its print dialog from now on (a front end that shows the
    /// window to a person asks for it).
    void offerPrintDialog() { m_printDialog = true; }

    explicit FrmBrowser(settings::Edition edition);  // use create()

private:
    void design();
    void designPrintControls();
    void wireHandlers();

    void loadWindow();
    void activated();
    void pageSetupStep();
    void pageSetupBeforePrinting();
    void layout();
    void zoom(int32_t step);
    void print();
    void close();

    void beforeNavigate(std::u16string_view url) override;
    void documentComplete(std::u16string_view url) override;

    bool hasPrintSwitch() const { return m_edition != settings::Edition::First; }

    settings::Edition m_edition;
    std::u16string m_path;
    std::u16string m_orientation;
    uint8_t m_printSwitch = 1;
    bool m_landscapeChosen = false;
    bool m_printDialog = false;
    std::unique_ptr<WebBrowserControl> m_browserControl;
    std::vector<std::unique_ptr<controls::SpLebal>> m_labels;
};

}  // namespace vm::browser
