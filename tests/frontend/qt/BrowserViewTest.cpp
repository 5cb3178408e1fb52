#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "browser/BrowserTexts.h"
#include "browser/FrmBrowser.h"
#include "export/TextToHtml.h"
#include "forms/Application.h"
#include "frontend/qt/BrowserView.h"
#include "frontend/qt/FormWindow.h"
#include "frontend/qt/HtmlTableRepair.h"
#include "platform/store/PageSetupValues.h"
#include "state/ModuleState.h"
#include "support/SpoolFixture.h"

namespace vm::frontend::qt {
namespace {

using automation::Variant;
using browser::BrowserCommand;
using browser::CommandOption;

const std::string TwoPages = "<html><head><title>Sales</title></head><body><p>First page</p>"
                             "<p style=\"page-break-before: always\">Second page</p></body></html>";

// The output of a command line, or "" when it cannot run.
std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

std::string pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>&1");
    const size_t at = info.find("Pages:");
    if (at == std::string::npos)
        return info;
    const size_t start = info.find_first_not_of(' ', at + 6);
    return info.substr(start, info.find('\n', start) - start);
}

// The text of every table cell under `item` that has any, in document order, a cell's own
// paragraphs joined and followed by the cells of the tables inside it. (Qt fills short rows
// up with empty cells.)
void collectCellTexts(QTextFrame::iterator item, QStringList& texts)
{
    for (; !item.atEnd(); ++item) {
        QTextFrame* frame = item.currentFrame();
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) {
            if (frame)
                collectCellTexts(frame->begin(), texts);
            continue;
        }
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)  // a spanned cell once
                    continue;
                QString text;
                for (auto in = cell.begin(); !in.atEnd(); ++in)
                    if (!in.currentFrame())
                        text += in.currentBlock().text() + u' ';
                if (!text.simplified().isEmpty())
                    texts.append(text.simplified());
                collectCellTexts(cell.begin(), texts);
            }
        }
    }
}

// The text of every "<td>...</td>" of a page that has any, as Qt reads each alone (in an
// element, as an entity without its ";" is read only before a tag).
QStringList tdTexts(const QString& html)
{
    static const QRegularExpression td(QStringLiteral("<td\\b[^>]*>(.*?)</td>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    for (auto matches = td.globalMatch(html); matches.hasNext();) {
        // A bare "&nbsp" is a blank to a browser, as it must be to the view.
        static const QRegularExpression bareNbsp(QStringLiteral("&nbsp(?!;)"));
        const QString cell = QStringLiteral("<span>%1</span>")
                                 .arg(matches.next().captured(1).replace(bareNbsp, QStringLiteral("&nbsp;")));
        const QString text = QTextDocumentFragment::fromHtml(cell).toPlainText().simplified();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

class Events final : public browser::BrowserEvents {
public:
    void beforeNavigate(std::u16string_view url) override { log.push_back(u"before " + std::u16string(url)); }
    void documentComplete(std::u16string_view url) override { log.push_back(u"complete " + std::u16string(url)); }
    std::vector<std::u16string> log;
};

class BrowserViewTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (auto window = browser::FrmBrowser::loaded())
            window->unload();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::Application::current().collect();
        forms::Application::current().setShowHook(nullptr);
        browser::setWebBrowserFactory(nullptr);
        state::moduleState() = {};
    }

    test::SpoolFixture m_spool;
};

TEST_F(BrowserViewTest, TwoCopiesFromTheWindowMakeTwoPdfJobsOfTheWholePage)
{
    installBrowserView();
    presentShownForms();
    state::moduleState().BrowserPath = m_spool.file("sales.html", TwoPages);
    auto window = browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
    auto* presented = dynamic_cast<FormWindow*>(window->observer());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(dynamic_cast<QTextBrowser*>(presented->widgetOf(window->control(u"brwWebBrowser"))), nullptr);

    window->control(u"Text3").setText(u"2");
    window->click(window->control(u"CmdPrint"));

    EXPECT_EQ(m_spool.jobFiles(),
        (std::vector<std::string> { "job-0001.json", "job-0001.pdf", "job-0002.json", "job-0002.pdf" }));
    for (const char* job : { "job-0001.pdf", "job-0002.pdf" })
        EXPECT_EQ(pdfPages(m_spool.spool() / "Dot" / job), "2") << job;
}

TEST_F(BrowserViewTest, FooterPrintsCentredPageNumbers)
{
    platform::store::writePageSetupValue(platform::store::pagesetup::Footer, u"&b Page &p of &P");
    BrowserView view;
    view.navigate(m_spool.file("sales.html", TwoPages));
    view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
    const std::string text
        = run("pdftotext -layout '" + (m_spool.spool() / "Dot" / "job-0001.pdf").string() + "' - 2>&1");
    EXPECT_NE(text.find("Page 1 of 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2 of 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Sales"), std::string::npos) << text;  // the header's window title
}

// Qt keeps such a paragraph's break only when a CR LF follows it; before a table on the
// same line or after a bare LF the break was lost.
TEST_F(BrowserViewTest, EmptyBreakAfterParagraphsStartNewPagesInPrint)
{
    struct Case {
        std::string name;
        std::u16string page;
        const char* pages;
    };
    std::vector<Case> cases;
    const std::string table = "<table border='1'><tr><td>Group</td></tr></table>";
    // The report generators' break, then the text conversion's.
    for (const std::string breakAfter :
        { "<p style = page-break-after:always> </p>", "<p style=page-break-after:always></p>" }) {
        for (const std::string lineEnd : { "\r\n", "\n", "" }) {
            const std::string page
                = table + lineEnd + breakAfter + lineEnd + table + lineEnd + breakAfter + lineEnd + table;
            cases.push_back({ page, m_spool.file("page-" + std::to_string(cases.size()) + ".html", page), "3" });
        }
    }
    const auto printFile = m_spool.root() / "bill.prn";
    platform::fs::writeBytesAtomically(printFile, "One\r\n\fTwo\r\n\fThree\r\n");
    const auto converted = m_spool.root() / "bill.html";
    exporters::convertToHtml(
        printFile, converted, exporters::HtmlScheme::Page, exporters::HtmlColours {}, util::DOSEFONTcHR {});
    cases.push_back({ "converted print file with two form feeds", automation::fromUtf8(converted.string()), "3" });
    cases.push_back({ "golden conversion with one form feed",
        automation::fromUtf8(VM003_EXPORT_DATA "/all-codes.page.html"), "2" });

    int job = 0;
    for (const auto& c : cases) {
        BrowserView view;
        view.navigate(c.page);
        view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.pdf", ++job);
        EXPECT_EQ(pdfPages(m_spool.spool() / "Dot" / name), c.pages) << c.name;
    }
}

// The reports leave each group's title table open, with its cell in no row: Qt put the
// next table inside it, laid the groups out side by side and lost their page breaks.
TEST_F(BrowserViewTest, ReportTitleTablesLeftOpenDoNotTakeInTheTablesThatFollow)
{
    struct Case {
        const char* file;
        int tables;
        const char* pages;  // one more than the report's page breaks
    };
    const Case cases[] = { { "table-groups.html", 6, "3" }, { "salary.html", 4, "2" } };
    int job = 0;
    for (const auto& c : cases) {
        BrowserView view;
        view.navigate(automation::fromUtf8(std::string(VM003_REPORTS_HTML_DATA "/") + c.file));
        int tables = 0;
        for (auto item = view.view()->document()->rootFrame()->begin(); !item.atEnd(); ++item) {
            if (const auto* table = qobject_cast<QTextTable*>(item.currentFrame())) {
                ++tables;
                EXPECT_TRUE(table->childFrames().isEmpty()) << c.file << " table " << tables;
            }
        }
        EXPECT_EQ(tables, c.tables) << c.file;

        view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.pdf", ++job);
        EXPECT_EQ(pdfPages(m_spool.spool() / "Dot" / name), c.pages) << c.file;
    }
}

TEST_F(BrowserViewTest, RepairedReportTablesKeepEveryCell)
{
    for (const char* file : { "table-groups.html", "salary.html" }) {
        const std::string path = std::string(VM003_REPORTS_HTML_DATA "/") + file;
        const QStringList expected = tdTexts(QString::fromLatin1(platform::fs::readBytes(path)));
        BrowserView view;
        view.navigate(automation::fromUtf8(path));
        QStringList cells;
        collectCellTexts(view.view()->document()->rootFrame()->begin(), cells);
        EXPECT_GT(expected.size(), 20) << file;
        EXPECT_EQ(cells.join(u'|').toStdString(), expected.join(u'|').toStdString()) << file;
    }
}

// Qt's reader hid all that follows a "<link>", as if it were the link's content.
TEST_F(BrowserViewTest, TextAfterAStylesheetLinkIsShown)
{
    for (const std::string link : { "<LINK href='sales.css' rel='stylesheet' type='Text/css'>",
             "<link rel=stylesheet href=sales.css>", "<link rel='stylesheet' href='sales.css' />" }) {
        BrowserView view;
        view.navigate(m_spool.file("linked.html", link + "<p>Sales</p><table><tr><td>Total</td></tr></table>"));
        EXPECT_EQ(view.view()->toPlainText().simplified().toStdString(), "Sales Total") << link;
    }
}

TEST_F(BrowserViewTest, NbspWithoutItsSemicolonIsABlank)
{
    BrowserView view;
    view.navigate(m_spool.file("nbsp.html", "<p>A&nbspB&nbsp;C &amp;nbsp &nbspx</p>"));
    // toPlainText gives non-breaking spaces as plain blanks.
    EXPECT_EQ(view.view()->toPlainText().toStdString(), "A B C &nbsp  x");
}

TEST_F(BrowserViewTest, ZoomHasFiveStepsOfGrowingText)
{
    BrowserView view;
    EXPECT_EQ(view.zoom(), 2);
    double previous = 0;
    for (int32_t step = 0; step <= 4; ++step) {
        view.execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, step, nullptr);
        Variant read;
        view.execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, Variant(), &read);
        EXPECT_EQ(read.longValue(), step);
        EXPECT_GT(view.view()->font().pointSizeF(), previous) << step;
        previous = view.view()->font().pointSizeF();
    }
    EXPECT_THROW(view.execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, int32_t { 5 }, nullptr),
        automation::AutomationError);
    EXPECT_EQ(view.zoom(), 4);
}

TEST_F(BrowserViewTest, FollowedLinkPassesThroughBothEvents)
{
    const auto next = m_spool.file("next.html", "<html><body>Next</body></html>");
    const auto first = m_spool.file("first.html", "<html><body><a href=\"next.html\">on</a></body></html>");
    BrowserView view;
    Events events;
    view.setEvents(&events);
    view.navigate(first);
    emit view.view()->anchorClicked(QUrl(QStringLiteral("next.html")));
    EXPECT_EQ(events.log,
        (std::vector<std::u16string> {
            u"before " + first, u"complete " + first, u"before " + next, u"complete " + next }));
    EXPECT_EQ(view.locationUrl(), next);
}

TEST_F(BrowserViewTest, MissingPageShowsTheErrorPage)
{
    BrowserView view;
    view.navigate(u"/nowhere/missing.html");
    EXPECT_TRUE(view.view()->toPlainText().contains(QStringLiteral("The page cannot be displayed")));
}

TEST_F(BrowserViewTest, PageAskingForNoContextMenuGetsNone)
{
    const auto path = m_spool.file(
        "locked.html", "<html><body>Locked</body></html>" + automation::toUtf8(browser::texts::NoContextMenu));
    BrowserView view;
    view.navigate(path);
    EXPECT_EQ(view.view()->contextMenuPolicy(), Qt::NoContextMenu);
    view.navigate(m_spool.file("open.html", "<html><body>Open</body></html>"));
    EXPECT_EQ(view.view()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(BrowserViewTest, LandscapeKeysChooseLandscapeInThePageSetupDialog)
{
    BrowserView view;
    view.navigate(m_spool.file("sales.html", TwoPages));
    // Should the keys miss, the dialog is cancelled and the test fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    guard.start(10000);
    view.typeIntoNextDialog(browser::texts::LandscapeKeys, 5);
    view.execWB(BrowserCommand::PageSetup, CommandOption::PromptUser, Variant(), nullptr);
    EXPECT_TRUE(view.landscape());
}

TEST_F(BrowserViewTest, ZoomLabelPaintsItsSunkenBorder)
{
    installBrowserView();
    presentShownForms();
    state::moduleState().BrowserPath = m_spool.file("sales.html", TwoPages);
    auto window = browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
    auto* presented = dynamic_cast<FormWindow*>(window->observer());
    ASSERT_NE(presented, nullptr);
    QWidget* label = presented->widgetOf(window->control(u"SpLebal1"));
    ASSERT_NE(label, nullptr);
    const QImage image = label->grab().toImage();
    ASSERT_GE(image.width(), 20);
    EXPECT_EQ(image.pixelColor(5, 0), QColor(128, 128, 128));  // top: shadow
    EXPECT_EQ(image.pixelColor(image.width() - 1, 5), QColor(255, 255, 255));  // right: highlight
    EXPECT_EQ(image.pixelColor(image.width() / 2, 1), QColor(212, 208, 200));  // face
}

TEST_F(BrowserViewTest, ColoursWrittenAsRgbAreShown)
{
    BrowserView view;
    view.navigate(m_spool.file("page.html",
        "<html><body bgcolor='rgb( 255, 255, 255)';><font color='rgb( 128, 0, 0)'><b>BOLD "
        "TEXT</b></font></body></html>"));
    auto* widget = view.view();
    widget->resize(400, 200);
    const QImage picture = widget->grab().toImage();
    int white = 0;
    int boldColour = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            white += pixel == QColor(255, 255, 255);
            boldColour += pixel == QColor(128, 0, 0);
        }
    }
    EXPECT_GT(white, picture.width() * picture.height() / 2);
    EXPECT_GT(boldColour, 10);
}

int tableNesting(const QTextFrame& frame)
{
    int deepest = 0;
    for (const QTextFrame* child : frame.childFrames())
        deepest = std::max(deepest, tableNesting(*child));
    return deepest + (qobject_cast<const QTextTable*>(&frame) ? 1 : 0);
}

// Qt's HTML engine hung for minutes on tables nested a thousand deep and crashed at ten
// thousand; the window shows them flattened below a sane depth.
TEST_F(BrowserViewTest, DeeplyNestedTablesOpenInTheWindow)
{
    installBrowserView();
    presentShownForms();
    for (const int depth : { 10000, 1000 }) {
        std::string html = "<html><body>";
        for (int level = 0; level < depth; ++level)
            html += "<table><tr><td>";
        html += "deepest";
        for (int level = 0; level < depth; ++level)
            html += "</td></tr></table>";
        html += "</body></html>";
        state::moduleState().BrowserPath = m_spool.file("nested.html", html);
        auto window = browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
        auto* presented = dynamic_cast<FormWindow*>(window->observer());
        ASSERT_NE(presented, nullptr);
        auto* view = dynamic_cast<QTextBrowser*>(presented->widgetOf(window->control(u"brwWebBrowser")));
        ASSERT_NE(view, nullptr);
        (void)view->grab();  // laid out and painted
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("deepest"))) << depth;
        EXPECT_EQ(tableNesting(*view->document()->rootFrame()), maxTableDepth) << depth;
        window->unload();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::Application::current().collect();
    }
}

}  // namespace
}  // namespace vm::frontend::qt
