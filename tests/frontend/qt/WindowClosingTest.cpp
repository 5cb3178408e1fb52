// Closing every window the Qt front end presents, by its Exit button and by the window's
// own close, with the presented window as the form's last owner, as in a session.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "automation/Text.h"
#include "browser/FrmBrowser.h"
#include "forms/Application.h"
#include "frontend/qt/BrowserView.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"
#include "state/ModuleState.h"
#include "sticker/Frm0010Sticker.h"
#include "support/QtDesktopTest.h"
#include "viewer/FrmReport.h"

namespace vm::frontend::qt {
namespace {

enum class CloseBy { ExitButton, WindowClose };

struct ClosingCase {
    const char* name;
    std::function<std::shared_ptr<forms::Form>(const std::filesystem::path& root)> open;
    const char16_t* exitButton;
    CloseBy by;
};

std::shared_ptr<forms::Form> openReport(const std::filesystem::path& root)
{
    const auto file = root / "report.prn";
    std::ofstream(file, std::ios::binary) << "Page 1 \x1b"
                                             "Ebold\x1b"
                                             "F\r\n\fPage 2\r\n\f";
    state::moduleState().ReportPath = automation::fromUtf8(file.string());
    auto window = viewer::FrmReport::create(
        settings::Edition::Current, viewer::requestWithHostOptions(state::moduleState().ReportPath));
    window->show();
    return window;
}

// With the colour panel and the print panel open as well.
std::shared_ptr<forms::Form> openReportWithPanels(const std::filesystem::path& root)
{
    auto window = openReport(root);
    window->click(window->control(u"Label4"));
    // Shown as its button shows it, without the message box that asks for a printer.
    window->control(u"Frame1").setVisible(true);
    return window;
}

std::shared_ptr<forms::Form> openBrowser(const std::filesystem::path& root)
{
    const auto page = root / "page.html";
    std::ofstream(page) << "<html><body><table><tr><td>cell</td></tr></table></body></html>";
    state::moduleState().BrowserPath = automation::fromUtf8(page.string());
    return browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
}

std::shared_ptr<forms::Form> openSticker(const std::filesystem::path&)
{
    return sticker::Frm0010Sticker::present(settings::Edition::Current);
}

// The application lets go of the closed form before the window's deferred deletion, as
// when the clock collects first: the window is then the form's last owner.
void settleWindows()
{
    for (int round = 0; round < 3; ++round) {
        forms::Application::current().collect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processPendingEvents();
    }
}

class ClosingAWindow : public test::QtDesktopTest<testing::TestWithParam<ClosingCase>> {
protected:
    void SetUp() override
    {
        QtDesktopTest::SetUp();
        state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
    }
    void settle() override { settleWindows(); }
};

TEST_P(ClosingAWindow, DestroysItsWidgetsBeforeTheFormAndNeverTouchesItAfter)
{
    const ClosingCase& c = GetParam();
    std::shared_ptr<forms::Form> form = c.open(root.path());
    processPendingEvents();
    QPointer<FormWindow> window = dynamic_cast<FormWindow*>(form->observer());
    ASSERT_FALSE(window.isNull()) << "the window was not presented";
    QWidget* exitButton = window->widgetOf(form->control(c.exitButton));
    ASSERT_NE(exitButton, nullptr);

    // From here on the window and the application are the form's only owners.
    const std::weak_ptr<forms::Form> alive = form;
    form.reset();
    // The browser engine's own widgets inside its view hold nothing of the form, and the
    // engine deletes them later by itself.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.removeIf([](const QWidget* widget) {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<const QWebEngineView*>(up))
                return true;
        return false;
    });
    struct Tally {
        qsizetype destroyed = 0;
        qsizetype destroyedAfterTheForm = 0;
    };
    const auto tally = std::make_shared<Tally>();
    for (QWidget* widget : widgets) {
        QObject::connect(widget, &QObject::destroyed, [tally, alive] {
            ++tally->destroyed;
            if (alive.expired())
                ++tally->destroyedAfterTheForm;
        });
    }

    if (c.by == CloseBy::ExitButton)
        QTest::mouseClick(exitButton, Qt::LeftButton);
    else
        window->close();
    settle();

    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(tally->destroyed, widgets.size());
    EXPECT_EQ(tally->destroyedAfterTheForm, 0);
}

const ClosingCase closingCases[] = {
    { "ReportWindowByExitButton", openReport, u"JeExit", CloseBy::ExitButton },
    { "ReportWindowByWindowClose", openReport, u"JeExit", CloseBy::WindowClose },
    { "ReportWindowWithPanelsByExitButton", openReportWithPanels, u"JeExit", CloseBy::ExitButton },
    { "ReportWindowWithPanelsByWindowClose", openReportWithPanels, u"JeExit", CloseBy::WindowClose },
    { "HtmlPreviewByExitButton", openBrowser, u"JeExit", CloseBy::ExitButton },
    { "HtmlPreviewByWindowClose", openBrowser, u"JeExit", CloseBy::WindowClose },
    { "StickerWindowByExitButton", openSticker, u"CmdExit", CloseBy::ExitButton },
    { "StickerWindowByWindowClose", openSticker, u"CmdExit", CloseBy::WindowClose },
};

INSTANTIATE_TEST_SUITE_P(EveryWindow, ClosingAWindow, testing::ValuesIn(closingCases),
    [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm::frontend::qt
