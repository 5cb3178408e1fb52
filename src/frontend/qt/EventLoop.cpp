#include "frontend/qt/EventLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "forms/Application.h"
#include "frontend/qt/BrowserView.h"
#include "frontend/qt/FormWindow.h"
#include "frontend/qt/QtPagePrinter.h"
#include "frontend/qt/QtUi.h"
#include "platform/ui/Screen.h"

namespace vm::frontend::qt {

namespace {

// Moves the model's clock with real time, so that its timers fire as on a desktop.
class Clock : public QObject {
public:
    Clock()
    {
        m_elapsed.start();
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto& application = forms::Application::current();
            application.tick(m_elapsed.restart());
            application.collect();
            if (application.forms().empty())
                allClosed();
        });
        m_timer.start();
    }

    void allClosed()
    {
        if (m_quitWhenClosed)
            QCoreApplication::quit();
    }

    bool m_quitWhenClosed = false;

private:
    QTimer m_timer;
    QElapsedTimer m_elapsed;
};

Clock* clock()
{
    static Clock* theClock = new Clock;
    return theClock;
}

}  // namespace

void installDesktop()
{
    static QtUi desktop;
    platform::ui::setUi(&desktop);
    platform::ui::setScreenSize(desktop.screenSize());
    presentShownForms();
    installQtPagePrinter();
    installBrowserView();
    clock();
}

int runUntilWindowsClose()
{
    // Without a QApplication the windows are models: there is no loop to run.
    if (forms::Application::current().forms().empty() || !QCoreApplication::instance())
        return 0;
    clock()->m_quitWhenClosed = true;
    const int result = QApplication::exec();
    clock()->m_quitWhenClosed = false;
    return result;
}

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace vm::frontend::qt
