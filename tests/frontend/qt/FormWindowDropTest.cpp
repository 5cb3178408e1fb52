/*
 * Checks that a report window loads a print file dragged onto it as a URL list, and refuses the
 * drag when no local file is offered or the window was opened without its import feature. Each
 * test writes one-line print files into the temporary root and opens a report form over one of
 * them. It then sends synthetic drag-enter and drop events to the form's Qt window and reads the
 * first line the view shows. open must run first, since dragAndDrop's results and shownText both
 * go through m_form.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "automation/Text.h"
#include "forms/Application.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"
#include "state/ModuleState.h"
#include "support/QtDesktopTest.h"
#include "viewer/FrmReport.h"

using namespace vm;
using frontend::qt::FormWindow;

namespace {

// Files dragged onto the report window as a file manager drags them: text/uri-list.
class DropOnReportWindow : public test::QtDesktopTest<> {
protected:
    // Each file holds one line, CRLF and a form feed, so it is a single page; file("dropped.prn",
    // "DROPPED") later reads back through shownText as "DROPPED".
    std::filesystem::path file(const std::string& name, const std::string& firstLine)
    {
        const auto path = root.path() / name;
        std::ofstream(path, std::ios::binary) << firstLine << "\r\n\f";
        return path;
    }

    FormWindow& open(uint8_t import)
    {
        // The fourth feature entry comes from `import`; a later call replaces m_form, so shownText
        // then reads the newer window.
        state::moduleState().Features = { 1, 1, 1, import, 1, 1, 1 };
        m_form = viewer::FrmReport::create(settings::Edition::Current,
            viewer::requestWithHostOptions(automation::fromUtf8(file("shown.prn", "SHOWN").string())));
        m_form->show();
        frontend::qt::processPendingEvents();
        return windowOf(*m_form);
    }

    // Drags `urls` onto the window and drops them; whether the window took the drag.
    bool dragAndDrop(FormWindow& window, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(400, 300);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // As in a real drag, the drop is only sent once the enter event was accepted; a refused
        // enter reports false.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        frontend::qt::processPendingEvents();
        return drop.isAccepted();
    }

    std::u16string shownText() { return m_form->view().text().substr(0, m_form->view().text().find(u'\r')); }

    std::shared_ptr<viewer::FrmReport> m_form;
};

}  // namespace

TEST_F(DropOnReportWindow, ADroppedPrintFileReplacesTheReport)
{
    auto& window = open(1);
    EXPECT_TRUE(window.acceptDrops());
    const auto dropped = file("dropped.prn", "DROPPED");
    // A remote link comes first, but the window still takes the drag because a local file follows,
    // and that file is the one shown.
    EXPECT_TRUE(dragAndDrop(window,
        { QUrl(QStringLiteral("https://example.com/a.prn")), QUrl::fromLocalFile(QString::fromStdString(dropped)) }));
    EXPECT_EQ(shownText(), u"DROPPED");
    // The dropped file holds one page, so the label reads "Page 1/1".
    EXPECT_EQ(m_form->control(u"LbPageNo").caption(), u"Page 1/1");
}

TEST_F(DropOnReportWindow, LinksWithoutALocalFileAndWindowsWithoutImportRefuseTheDrag)
{
    auto& window = open(1);
    EXPECT_FALSE(dragAndDrop(window, { QUrl(QStringLiteral("https://example.com/a.prn")) }));
    EXPECT_EQ(shownText(), u"SHOWN");

    auto& closed = open(0);
    EXPECT_FALSE(closed.acceptDrops());
    EXPECT_FALSE(dragAndDrop(closed, { QUrl::fromLocalFile(QString::fromStdString(file("other.prn", "OTHER"))) }));
    EXPECT_EQ(shownText(), u"SHOWN");
}
