#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWebEnginePage>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "browser/BrowserTexts.h"
#include "browser/FrmBrowser.h"
#include "export/TextToHtml.h"
#include "forms/Application.h"
#include "frontend/qt/BrowserView.h"
#include "frontend/qt/FormWindow.h"
#include "platform/fs/Files.h"
#include "platform/store/PageSetupValues.h"
#include "platform/ui/HeadlessUi.h"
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

// Each word of a PDF with where it lies, as pdftotext -bbox gives them (without the
// document's dates).
std::string words(const std::filesystem::path& pdf)
{
    std::string all;
    const std::string boxes = run("pdftotext -bbox '" + pdf.string() + "' -");
    for (size_t at = boxes.find("<word"); at != std::string::npos; at = boxes.find("<word", at + 1))
        all += boxes.substr(at, boxes.find('\n', at) - at) + '\n';
    return all;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    return run("pdftotext -layout -enc UTF-8 '" + pdf.string() + "' - 2>&1");
}

// How often each word of a text occurs, a word also ending after each of its hyphens.
std::map<std::string, int> wordCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    std::string word;
    for (char c : text + ' ') {
        if (!std::isspace(static_cast<unsigned char>(c)))
            word += c;
        if (!word.empty() && (std::isspace(static_cast<unsigned char>(c)) || c == '-')) {
            ++counts[word];
            word.clear();
        }
    }
    return counts;
}

// The text of every "<td>...</td>" of a page that has any, as a browser shows it.
QStringList tdTexts(const QString& html)
{
    static const QRegularExpression td(QStringLiteral("<td\\b[^>]*>(.*?)</td>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList texts;
    for (auto matches = td.globalMatch(html); matches.hasNext();) {
        static const QRegularExpression bareNbsp(QStringLiteral("&nbsp(?!;)"));
        const QString cell = QStringLiteral("<span>%1</span>")
                                 .arg(matches.next().captured(1).replace(bareNbsp, QStringLiteral("&nbsp;")));
        const QString text = QTextDocumentFragment::fromHtml(cell).toPlainText().simplified();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// Runs the event loop until `done` holds or `seconds` have passed.
template <typename Condition> bool waitFor(Condition done, int seconds = 30)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void load(BrowserView& view, std::u16string_view path)
{
    view.navigate(path);
    ASSERT_TRUE(waitFor([&] { return !view.loading(); })) << automation::toUtf8(path);
}

// The value of a script run in the page.
QVariant evaluate(BrowserView& view, const QString& script)
{
    // The answer may come after a timeout: it must not outlive what it writes to.
    auto answer = std::make_shared<std::optional<QVariant>>();
    view.view()->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    waitFor([&] { return answer->has_value(); });
    return answer->value_or(QVariant());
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

// The window's Print sent its copies without a dialog and then turned itself off; it
// offers the print dialog each time, and what is chosen there is printed.
TEST_F(BrowserViewTest, TheWindowsPrintGoesThroughThePrintDialog)
{
    struct Case {
        std::string name;
        platform::ui::QueuedAnswer answer;
        std::vector<std::string> jobFiles;  // after this print
        std::string pages;  // of its PDF
        std::string json;  // what the job file says besides its name
        bool secondPageOnly = false;
    };
    using Kind = platform::ui::ShownItem::Kind;
    const Case cases[] = {
        { "two copies of every page", { .kind = Kind::Print, .number = 2, .path = u"Dot" },
            { "job-0001.json", "job-0001.pdf" }, "2", "\"copies\": 2" },
        { "cancelled", { .kind = Kind::Print, .cancel = true }, { "job-0001.json", "job-0001.pdf" }, "", "" },
        { "page 2 only", { .kind = Kind::Print, .number = 1, .path = u"Dot", .print = { .pages = { { 2, 2 } } } },
            { "job-0001.json", "job-0001.pdf", "job-0002.json", "job-0002.pdf" }, "1", "", true },
    };
    installBrowserView();
    presentShownForms();
    state::moduleState().BrowserPath = m_spool.file("sales.html", TwoPages);
    auto window = browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
    auto* presented = dynamic_cast<FormWindow*>(window->observer());
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(dynamic_cast<QWebEngineView*>(presented->widgetOf(window->control(u"brwWebBrowser"))), nullptr);
    window->control(u"Text3").setText(u"2");

    int job = 0;
    for (const auto& c : cases) {
        platform::ui::headlessUi().queue(c.answer);
        // Printed at once, while the engine may still load the page: it waits for it.
        window->click(window->control(u"CmdPrint"));
        const auto shown = platform::ui::headlessUi().takeShown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].kind, Kind::Print) << c.name;
        EXPECT_TRUE(window->control(u"CmdPrint").enabled()) << c.name;
        EXPECT_EQ(m_spool.jobFiles(), c.jobFiles) << c.name;
        if (c.pages.empty())
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d", ++job);
        const auto pdf = m_spool.spool() / "Dot" / (std::string(name) + ".pdf");
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.name;
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("Second page"), std::string::npos) << c.name;
        EXPECT_EQ(text.find("First page") == std::string::npos, c.secondPageOnly) << c.name;
        const std::string json = platform::fs::readBytes(m_spool.spool() / "Dot" / (std::string(name) + ".json"));
        EXPECT_EQ(json.find("\"copies\"") == std::string::npos, c.json.empty()) << json;
        EXPECT_NE(json.find(c.json), std::string::npos) << json;
    }
}

// The host's print command without prompting prints one copy at once, with no dialog.
TEST_F(BrowserViewTest, PrintingWithoutPromptingShowsNoDialog)
{
    BrowserView view;
    load(view, m_spool.file("sales.html", TwoPages));
    view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
    EXPECT_TRUE(platform::ui::headlessUi().takeShown().empty());
    EXPECT_EQ(m_spool.jobFiles(), (std::vector<std::string> { "job-0001.json", "job-0001.pdf" }));
}

TEST_F(BrowserViewTest, HeaderAndFooterArePrintedOnEveryPage)
{
    platform::store::writePageSetupValue(platform::store::pagesetup::Header, u"&w&bPage &p of &P");
    platform::store::writePageSetupValue(platform::store::pagesetup::Footer, u"&b Sheet &p&b");
    BrowserView view;
    load(view, m_spool.file("sales.html", TwoPages));
    view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);

    const auto job = m_spool.spool() / "Dot" / "job-0001.pdf";
    const std::string pages[] = { run("pdftotext -f 1 -l 1 -layout '" + job.string() + "' -"),
        run("pdftotext -f 2 -l 2 -layout '" + job.string() + "' -") };
    for (int page = 0; page < 2; ++page) {
        const std::string number = std::to_string(page + 1);
        EXPECT_NE(pages[page].find("Sales"), std::string::npos) << pages[page];  // the window title
        EXPECT_NE(pages[page].find("Page " + number + " of 2"), std::string::npos) << pages[page];
        EXPECT_NE(pages[page].find("Sheet " + number), std::string::npos) << pages[page];
    }
    EXPECT_NE(pages[0].find("First page"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Second page"), std::string::npos) << pages[1];
}

// The default header and footer printed the page's whole local path (&w of a page
// without a title, &u always); they name the file alone.
TEST_F(BrowserViewTest, HeaderAndFooterNameThePageWithoutItsFolders)
{
    struct Case {
        std::string file;
        std::string html;
        std::string header;  // left part of the first line
    };
    const Case cases[] = {
        { "bill.html", "<html><body>Body text</body></html>", "bill.html" },
        { "sales report.html", "<html><head><title>Sales</title></head><body>Body text</body></html>", "Sales" },
    };
    int job = 0;
    for (const auto& c : cases) {
        BrowserView view;
        load(view, m_spool.file(c.file, c.html));
        view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.pdf", ++job);
        const std::string text = pdfText(m_spool.spool() / "Dot" / name);
        EXPECT_EQ(text.find(m_spool.root().string()), std::string::npos) << text;
        EXPECT_EQ(text.find("file:"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.find_first_not_of(" \n"), c.header.size()), c.header) << text;
        EXPECT_NE(text.find(c.file), std::string::npos) << text;  // the footer's &u
        EXPECT_EQ(platform::fs::readBytes(m_spool.spool() / "Dot" / (std::string(name, 8) + ".json"))
                      .find(m_spool.root().string()),
            std::string::npos);
    }
}

TEST_F(BrowserViewTest, MarginsOfThePageSetupPlaceThePrintedBody)
{
    struct Case {
        const char16_t* left;
        const char16_t* top;
    };
    int job = 0;
    std::vector<std::pair<double, double>> corners;  // where the body text starts, in points
    for (const Case c : { Case { u"0.5", u"0.5" }, Case { u"2", u"3" } }) {
        platform::store::writePageSetupValue(platform::store::pagesetup::MarginLeft, c.left);
        platform::store::writePageSetupValue(platform::store::pagesetup::MarginTop, c.top);
        platform::store::writePageSetupValue(platform::store::pagesetup::Header, u"");
        platform::store::writePageSetupValue(platform::store::pagesetup::Footer, u"");
        BrowserView view;
        load(view, m_spool.file("body.html", "<html><body style='margin:0'>BODYTEXT</body></html>"));
        view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.pdf", ++job);
        const std::string box = run("pdftotext -bbox '" + (m_spool.spool() / "Dot" / name).string() + "' -");
        static const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>BODYTEXT"));
        const auto match = word.match(QString::fromStdString(box));
        ASSERT_TRUE(match.hasMatch()) << box;
        corners.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    EXPECT_NEAR(corners[0].first, 36, 3);
    EXPECT_NEAR(corners[1].first, 144, 3);
    EXPECT_NEAR(corners[1].second - corners[0].second, (3 - 0.5) * 72, 3);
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
    for (const std::string& breakAfter :
        { std::string("<p style = page-break-after:always> </p>"), std::string(exporters::PageBreak) }) {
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

// Where the word made of `word` lies on the first page of a PDF (pdftotext -bbox), in
// points: xMin and xMax; nothing when no word is that.
std::optional<std::pair<double, double>> wordSpan(const std::filesystem::path& pdf, const std::string& word)
{
    const QString boxes = QString::fromStdString(run("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -"));
    const QRegularExpression box(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>%1</word>")
                                     .arg(QRegularExpression::escape(QString::fromStdString(word))));
    const auto match = box.match(boxes);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair { match.captured(1).toDouble(), match.captured(2).toDouble() };
}

double pageWidthPoints(const std::filesystem::path& pdf)
{
    const std::string info = run("pdfinfo '" + pdf.string() + "'");
    const size_t at = info.find("Page size:");
    return at == std::string::npos ? 0 : std::stod(info.substr(at + 10));
}

// The sample bill printed on one page, its form feed lost, and its 80-column rules
// wrapped: each form is a page, and the rules keep to one line within the margins.
TEST_F(BrowserViewTest, APrintFilePrintsOnePagePerFormWithItsRulesWhole)
{
    platform::store::writePageSetupValue(platform::store::pagesetup::Header, u"");
    platform::store::writePageSetupValue(platform::store::pagesetup::Footer, u"");
    const std::string bill = PROJECT_SOURCE_DIR "/examples/sample-bill.prn";
    const auto exported = m_spool.root() / "exported.html";
    const std::string written = run(std::string(VM003_CLI) + " html '" + bill + "' '" + exported.string() + "' 2>&1");
    ASSERT_TRUE(std::filesystem::exists(exported)) << written;
    const auto viewed = m_spool.root() / "viewed.html";
    exporters::convertToHtml(
        bill, viewed, exporters::HtmlScheme::Page, exporters::HtmlColours {}, util::DOSEFONTcHR {});
    const std::string rule(80, '-');
    int job = 0;
    for (const auto& page : { exported, viewed }) {
        BrowserView view;
        load(view, automation::fromUtf8(page.string()));
        view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.pdf", ++job);
        const auto pdf = m_spool.spool() / "Dot" / name;
        EXPECT_EQ(pdfPages(pdf), "2") << page;
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("\fTERMS"), std::string::npos) << "the second form starts the second page: " << text;
        // Every line of dashes alone is a whole rule: a wrapped one leaves two shorter lines.
        std::vector<size_t> rules;
        for (const auto& line : QString::fromStdString(text).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() && trimmed.count(QLatin1Char('-')) == trimmed.size())
                rules.push_back(static_cast<size_t>(trimmed.size()));
        }
        EXPECT_EQ(rules, std::vector<size_t>(3, 80)) << text;
        const auto span = wordSpan(pdf, rule);
        ASSERT_TRUE(span.has_value()) << text;
        const double margin = 0.75 * 72;
        EXPECT_GE(span->first, margin - 1) << page;
        EXPECT_LE(span->second, pageWidthPoints(pdf) - margin + 1) << page;
        // Scaled to the printable width, not below it.
        EXPECT_GT(span->second - span->first, (pageWidthPoints(pdf) - 2 * margin) * 0.9) << page;
    }
}

// A page that fits its paper prints at its own size: 20 columns of 16-pixel Courier are
// 20 × 0.6 × 16 × 0.75 points wide.
TEST_F(BrowserViewTest, APageThatFitsIsNotScaled)
{
    const std::string rule(20, '-');
    BrowserView view;
    load(view,
        m_spool.file("narrow.html", "<html><body><font face='Courier New' size=3>" + rule + "</font></body></html>"));
    view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
    const auto span = wordSpan(m_spool.spool() / "Dot" / "job-0001.pdf", rule);
    ASSERT_TRUE(span.has_value());
    EXPECT_NEAR(span->second - span->first, 20 * 0.6 * 16 * 0.75, 2);
}

// The README's report printed from the window lost its second page (records 27 to 40 and
// the grand total) and the reports' open title tables put groups side by side.
TEST_F(BrowserViewTest, EveryCellOfAReportIsPrinted)
{
    const auto readmeReport = m_spool.root() / "sales.html";
    const std::string db = PROJECT_SOURCE_DIR "/examples/sales.db";
    const std::string written = run(std::string(VM003_CLI) + " report html --format '" + db
        + "' --format-sql 'SELECT * FROM report_format' --data '" + db
        + "' --sql 'SELECT * FROM sales ORDER BY region, customer, sold' --title 'SALES REGISTER' --serial 1 '"
        + readmeReport.string() + "' 2>&1");
    ASSERT_TRUE(std::filesystem::exists(readmeReport)) << written;

    const std::string pages[] = { readmeReport.string(), VM003_REPORTS_HTML_DATA "/table-groups.html" };
    int job = 0;
    for (const std::string& page : pages) {
        BrowserView view;
        load(view, automation::fromUtf8(page));
        view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "job-%04d.pdf", ++job);
        // Narrow columns wrap a cell's words, and dates at their hyphens, in the print:
        // every word of every cell must be printed as often as the page has it.
        const auto printed = wordCounts(pdfText(m_spool.spool() / "Dot" / name));
        std::map<std::string, int> shown;
        for (const QString& cell : tdTexts(QString::fromUtf8(platform::fs::readBytes(page))))
            for (const auto& [word, count] : wordCounts(cell.toStdString()))
                shown[word] += count;
        EXPECT_GT(shown.size(), 10u) << page;
        for (const auto& [word, count] : shown) {
            const auto found = printed.find(word);
            EXPECT_GE(found == printed.end() ? 0 : found->second, count) << page << ": " << word;
        }
    }
    const std::string readme = pdfText(m_spool.spool() / "Dot" / "job-0001.pdf");
    EXPECT_NE(readme.find("98,542.00"), std::string::npos) << readme;  // the grand total
}

TEST_F(BrowserViewTest, ZoomChangesTheViewAndNotThePrintout)
{
    BrowserView view;
    EXPECT_EQ(view.zoom(), 2);
    load(view, m_spool.file("sales.html", TwoPages));
    double previous = 0;
    for (int32_t step = 0; step <= 4; ++step) {
        view.execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, step, nullptr);
        Variant read;
        view.execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, Variant(), &read);
        EXPECT_EQ(read.longValue(), step);
        EXPECT_GT(view.view()->zoomFactor(), previous) << step;
        previous = view.view()->zoomFactor();
        if (step == 0 || step == 4)
            view.execWB(BrowserCommand::Print, CommandOption::DoNotPromptUser, int16_t { 1 }, nullptr);
    }
    EXPECT_THROW(view.execWB(BrowserCommand::Zoom, CommandOption::DoNotPromptUser, int32_t { 5 }, nullptr),
        automation::AutomationError);
    EXPECT_EQ(view.zoom(), 4);
    const auto smallest = m_spool.spool() / "Dot" / "job-0001.pdf";
    const auto largest = m_spool.spool() / "Dot" / "job-0002.pdf";
    EXPECT_EQ(pdfPages(smallest), "2");
    EXPECT_EQ(words(smallest), words(largest));
}

TEST_F(BrowserViewTest, FollowedLinkPassesThroughBothEvents)
{
    const auto next = m_spool.file("next.html", "<html><body>Next</body></html>");
    const auto first = m_spool.file("first.html", "<html><body><a id='on' href=\"next.html\">on</a></body></html>");
    BrowserView view;
    Events events;
    view.setEvents(&events);
    load(view, first);
    evaluate(view, QStringLiteral("document.getElementById('on').click()"));
    ASSERT_TRUE(waitFor([&] { return events.log.size() == 4 && !view.loading(); }));
    EXPECT_EQ(events.log,
        (std::vector<std::u16string> {
            u"before " + first, u"complete " + first, u"before " + next, u"complete " + next }));
    EXPECT_EQ(view.locationUrl(), next);
    EXPECT_EQ(evaluate(view, QStringLiteral("document.body.textContent")).toString().toStdString(), "Next");
}

TEST_F(BrowserViewTest, MissingPageCompletesWithTheEnginesErrorPage)
{
    BrowserView view;
    Events events;
    view.setEvents(&events);
    load(view, u"/nowhere/missing.html");
    EXPECT_EQ(events.log,
        (std::vector<std::u16string> { u"before /nowhere/missing.html", u"complete /nowhere/missing.html" }));
}

TEST_F(BrowserViewTest, PageAskingForNoContextMenuGetsNone)
{
    // The text is appended after the page's end, as the preview call appends it.
    const auto locked = m_spool.file(
        "locked.html", "<html><body>Locked</body></html>" + automation::toUtf8(browser::texts::NoContextMenu));
    const auto open = m_spool.file("open.html", "<html><body>Open</body></html>");
    const QString menuRefused = QStringLiteral(
        "!document.body.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }))");
    BrowserView view;
    load(view, locked);
    EXPECT_TRUE(evaluate(view, menuRefused).toBool());
    load(view, open);
    EXPECT_FALSE(evaluate(view, menuRefused).toBool());
}

TEST_F(BrowserViewTest, LandscapeKeysChooseLandscapeInThePageSetupDialog)
{
    BrowserView view;
    load(view, m_spool.file("sales.html", TwoPages));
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

// Their caption, their own name, showed as the same "el" on both, cut by the box; they
// show the zoom buttons' "<" and ">" (and say so to a screen reader).
TEST_F(BrowserViewTest, ZoomLabelsShowTheZoomButtonsCaptions)
{
    installBrowserView();
    presentShownForms();
    state::moduleState().BrowserPath = m_spool.file("sales.html", TwoPages);
    auto window = browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
    auto* presented = dynamic_cast<FormWindow*>(window->observer());
    ASSERT_NE(presented, nullptr);
    QWidget* zoomIn = presented->widgetOf(window->control(u"SpLebal1"));
    QWidget* zoomOut = presented->widgetOf(window->control(u"SpLebal2"));
    ASSERT_TRUE(zoomIn && zoomOut);
    EXPECT_EQ(zoomIn->accessibleName(), QStringLiteral(">"));
    EXPECT_EQ(zoomOut->accessibleName(), QStringLiteral("<"));
    EXPECT_NE(zoomIn->grab().toImage(), zoomOut->grab().toImage());
    EXPECT_EQ(window->control(u"SpLebal1").caption(), u"SpLebal1");  // the model keeps its caption
}

// Qt's own HTML engine hung on tables nested a thousand deep and crashed the process at
// ten thousand; the engine's renderer still fails on them, alone: the window stays, and
// printing says why instead of waiting for a page that never prints.
TEST_F(BrowserViewTest, APageTheEngineFailsOnLeavesTheWindowUsable)
{
    installBrowserView();
    presentShownForms();
    std::string html = "<html><body>";
    for (int level = 0; level < 10000; ++level)
        html += "<table><tr><td>";
    html += "deepest</body></html>";
    state::moduleState().BrowserPath = m_spool.file("nested.html", html);
    auto window = browser::FrmBrowser::present(settings::Edition::Current, u"", 1);
    auto* presented = dynamic_cast<FormWindow*>(window->observer());
    ASSERT_NE(presented, nullptr);
    auto* widget = dynamic_cast<QWebEngineView*>(presented->widgetOf(window->control(u"brwWebBrowser")));
    ASSERT_NE(widget, nullptr);
    auto* browser = dynamic_cast<BrowserView*>(
        &dynamic_cast<browser::WebBrowserControl*>(window->control(u"brwWebBrowser").delegate())->browser());
    ASSERT_NE(browser, nullptr);
    // The engine takes its time over such a page, more so on a busy machine.
    ASSERT_TRUE(waitFor([&] { return !browser->loading(); }, 180));

    try {
        window->click(window->control(u"CmdPrint"));
        EXPECT_EQ(m_spool.jobFiles().size(), 2u);  // an engine that copes prints the page
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), 482);
        EXPECT_TRUE(m_spool.jobFiles().empty());
        QString notice;
        waitFor([&] {
            notice = evaluate(*browser, QStringLiteral("document.body ? document.body.textContent : ''")).toString();
            return notice.contains(QStringLiteral("could not be shown"));
        });
        EXPECT_TRUE(notice.contains(QStringLiteral("could not be shown"))) << notice.toStdString();
    }
    EXPECT_NE(browser::FrmBrowser::loaded(), nullptr);
}

}  // namespace
}  // namespace vm::frontend::qt
