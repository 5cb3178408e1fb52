#include "frontend/qt/BrowserView.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "browser/HeaderFooter.h"
#include "frontend/qt/BrowserPageSetupDialog.h"
#include "frontend/qt/BrowserPrinting.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/pdf/PdfOverlay.h"
#include "platform/spool/Backend.h"
#include "platform/spool/PdfJob.h"
#include "platform/store/PageSetupValues.h"
#include "platform/ui/Ui.h"

namespace vm::frontend::qt {

using namespace automation;
using browser::BrowserCommand;

namespace {

constexpr int PrinterError = 482;
// As many copies as a print dialog takes.
constexpr int16_t MostCopies = 999;
// A page still loading after this long is printed as far as it came.
constexpr int LoadTimeoutMs = 60000;
// The text size of each zoom step against the medium one.
constexpr std::array<double, 5> ZoomFactors { 0.75, 0.875, 1.0, 1.25, 1.5 };

// A local file as a path, anything else (a URL the browser cannot fetch) as it is.
std::filesystem::path localPath(std::u16string_view location)
{
    const QUrl url(toQString(location));
    if (url.isLocalFile())
        return platform::fs::toPath(toU16(url.toLocalFile()));
    return platform::fs::toPath(location);
}

int qtKey(std::u16string_view name)
{
    if (name == u"TAB")
        return Qt::Key_Tab;
    if (name == u"DOWN")
        return Qt::Key_Down;
    if (name == u"UP")
        return Qt::Key_Up;
    if (name == u"ENTER")
        return Qt::Key_Return;
    return 0;
}

// Each key goes to whatever has the focus in the dialog at that moment.
void sendKeys(const std::u16string& keys)
{
    size_t at = 0;
    while ((at = keys.find(u'{', at)) != std::u16string::npos) {
        const size_t end = keys.find(u'}', at);
        if (end == std::u16string::npos)
            return;
        const int key = qtKey(std::u16string_view(keys).substr(at + 1, end - at - 1));
        at = end + 1;
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* target = modal ? (modal->focusWidget() ? modal->focusWidget() : modal) : QApplication::focusWidget();
        if (!key || !target)
            continue;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
}

// The keys wait for the dialog to be up, active and with its focus set: under load it may
// come up later than the delay, and keys sent before would reach the page, or move the
// focus of a window the desktop has not activated yet. Gives up after about two seconds.
bool dialogReady()
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->isActiveWindow() && modal->focusWidget();
}

void sendKeysWhenDialogIsUp(std::u16string keys, int attemptsLeft)
{
    if (!dialogReady() && attemptsLeft > 0) {
        QTimer::singleShot(10, [keys = std::move(keys), attemptsLeft]() mutable {
            sendKeysWhenDialogIsUp(std::move(keys), attemptsLeft - 1);
        });
        return;
    }
    sendKeys(keys);
}

// Every page the user goes to from the page shown (a link, a form, a script) raises the
// before-navigate event through `leaving` and then loads as the engine loads it; loads the
// view asks for itself, reloads, history, redirects and jumps within the page pass as they
// are.
class BrowserPage final : public QWebEnginePage {
public:
    BrowserPage(QObject* parent, std::function<void(const QUrl&)> leaving)
        : QWebEnginePage(parent)
        , m_leaving(std::move(leaving))
    { }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        const bool ownLoad = type == NavigationTypeTyped || type == NavigationTypeReload
            || type == NavigationTypeBackForward || type == NavigationTypeRedirect;
        if (isMainFrame && !ownLoad && url.adjusted(QUrl::RemoveFragment) != this->url().adjusted(QUrl::RemoveFragment))
            m_leaving(url);
        return true;
    }

private:
    std::function<void(const QUrl&)> m_leaving;
};

// A path the window is given as the URL the engine loads: a local file (missing ones
// too, for the engine's own error page), or a URL with its scheme.
QUrl pageUrl(std::u16string_view location)
{
    const QUrl url(toQString(location));
    if (url.scheme().size() > 1 && !url.isLocalFile())  // "c:" of a drive is no scheme
        return url;
    return QUrl::fromLocalFile(toQString(platform::fs::fromPath(std::filesystem::absolute(localPath(location)))));
}

}  // namespace

BrowserView::BrowserView()
    : m_view(new QWebEngineView)
{
    auto* page = new BrowserPage(m_view, [this](const QUrl& url) {
        startNavigation(toU16(url.isLocalFile() ? url.toLocalFile() : url.toString()), url);
    });
    m_view->setPage(page);
    // A page that names no character set is read in the system's code page, as the
    // component writes its files.
    page->settings()->setDefaultTextEncoding(QString::fromStdString(platform::fs::systemCodePage().name()));
    // A page is complete when the engine has loaded (or failed to load) the page
    // navigate() asked for; the end of any other load (a link's own navigation, which
    // navigate() takes over, or the notice of a failed renderer) does not count.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const bool ended = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
            || info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
        if (!m_loading || !ended || info.url() != m_requested)
            return;
        m_loading = false;
        if (events())
            events()->documentComplete(m_location);
    });
    // Chromium's renderer can fail on a page (tables nested thousands deep overflow its
    // stack): the window stays, says so, and printing reports it instead of waiting.
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status) {
            if (status == QWebEnginePage::NormalTerminationStatus)
                return;
            m_rendererFailed = true;
            m_loading = false;
            QTimer::singleShot(0, m_view, [view = m_view] {
                if (view)
                    view->setHtml(QStringLiteral("<html><body><h3>The page could not be shown</h3>"
                                                 "<p>The browser engine stopped on it.</p></body></html>"));
            });
        });
    setZoom(platform::store::readPageSetup().textSize);
}

BrowserView::~BrowserView()
{
    // Once a window has taken the view, the window deletes it with its other widgets.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

void BrowserView::navigate(std::u16string_view path)
{
    startNavigation(path, pageUrl(path));
    m_view->load(m_requested);
}

void BrowserView::startNavigation(std::u16string_view path, const QUrl& url)
{
    if (events())
        events()->beforeNavigate(path);
    m_location = path;
    m_loading = true;
    m_rendererFailed = false;
    m_requested = url;
}

void BrowserView::execWB(BrowserCommand command, browser::CommandOption option, const Variant& input, Variant* output)
{
    switch (command) {
    case BrowserCommand::Zoom:
        if (output)
            *output = m_zoom;
        if (!input.isEmpty()) {
            const int32_t step = CLng(input);
            if (step < browser::MinimumZoom || step > browser::MaximumZoom)
                throw AutomationError(err::InvalidProcedureCall);
            setZoom(step);
        }
        break;
    case BrowserCommand::Print:
        if (option == browser::CommandOption::PromptUser)
            printWithDialog(input.isEmpty() ? 1 : std::clamp(CInt(input), int16_t { 1 }, MostCopies));
        else
            printCopy();
        break;
    case BrowserCommand::PrintPreview: preview(); break;
    case BrowserCommand::PageSetup: pageSetup(); break;
    }
}

void BrowserView::typeIntoNextDialog(std::u16string_view keys, int delayMs)
{
    m_pendingKeys = keys;
    m_pendingDelayMs = delayMs;
}

void BrowserView::typePendingKeys()
{
    if (m_pendingKeys.empty())
        return;
    QTimer::singleShot(m_pendingDelayMs, [keys = std::exchange(m_pendingKeys, {})]() mutable {
        sendKeysWhenDialogIsUp(std::move(keys), /*attemptsLeft=*/200);
    });
}

void BrowserView::setZoom(int32_t step)
{
    m_zoom = step;
    m_view->setZoomFactor(ZoomFactors[static_cast<size_t>(step)]);
}

// A print command that comes while the page loads (a host that prints at once) prints the
// page loaded, not an empty one.
void BrowserView::waitUntilLoaded()
{
    if (!m_loading)
        return;
    QElapsedTimer waited;
    waited.start();
    while (m_loading && waited.elapsed() < LoadTimeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

QPageLayout BrowserView::printerPage(std::u16string_view printer) const
{
    const auto settings
        = platform::spool::backend().readSettings(printer).value_or(platform::spool::PrinterSettings {});
    platform::spool::PrinterSettings portrait = settings;
    portrait.orientation = platform::spool::OrientationPortrait;
    const auto page = platform::spool::pageSizeTwips(portrait);
    const QPageSize paper(
        QSizeF(page.width / 20.0, page.height / 20.0), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const bool landscape = m_landscape || settings.orientation == platform::spool::OrientationLandscape;
    return printedPageLayout(
        paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, platform::store::readPageSetup());
}

PrintedPageSource BrowserView::printedSource()
{
    // A page without a title of its own goes by its address, which for a local file is
    // its name: the folders it lies in are not printed.
    const QString address = toQString(browser::printedAddress(m_location));
    const QString title = runInPage(*m_view->page(), QStringLiteral("document.title")).toString().trimmed();
    return { title.isEmpty() ? address : title, address };
}

platform::spool::PrinterInfo BrowserView::printerToUse(std::u16string_view name) const
{
    const auto printer = platform::spool::findPrinter(platform::spool::backend().catalogue(), name);
    if (!printer)
        throw AutomationError(PrinterError, u"No printer to print on");
    if (m_rendererFailed)
        throw AutomationError(PrinterError, u"The page could not be printed: the browser engine stopped on it");
    return *printer;
}

std::string BrowserView::printout(const platform::spool::PrinterInfo& printer)
{
    try {
        const QByteArray pdf = printPageToPdf(
            *m_view->page(), printerPage(printer.deviceName), platform::store::readPageSetup(), printedSource());
        return std::string(pdf.constData(), static_cast<size_t>(pdf.size()));
    } catch (const std::exception& error) {
        throw AutomationError(
            PrinterError, u"The page could not be printed on " + printer.deviceName + u": " + fromUtf8(error.what()));
    }
}

void BrowserView::send(const platform::spool::PrinterInfo& printer, std::string_view pdf, int copies, bool twoSided)
{
    const auto sent = platform::spool::submitPdf(
        platform::spool::backend().driverTarget(printer), toU16(printedSource().title), pdf, copies, twoSided);
    if (!sent)
        throw AutomationError(
            PrinterError, u"The printer " + printer.deviceName + u" refused the job: " + fromUtf8(sent.reason()));
}

void BrowserView::printCopy()
{
    waitUntilLoaded();
    const auto printer = printerToUse(platform::spool::currentPrinter());
    send(printer, printout(printer), 1, false);
}

void BrowserView::printWithDialog(int copies)
{
    waitUntilLoaded();
    // The dialog offers the pages of the printout on the current printer's paper.
    const auto current = printerToUse(platform::spool::currentPrinter());
    std::string pdf = printout(current);
    platform::ui::PrintDialogRequest request;
    request.printer = current.deviceName;
    request.pageCount = platform::pdf::pageCount(pdf);
    request.copies = copies;
    const auto choice = platform::ui::ui().choosePrint(request);
    if (!choice)
        return;
    std::optional<platform::spool::PrinterInfo> target;
    if (choice->pdfFile.empty()) {
        target = printerToUse(choice->printer);
        if (target->deviceName != current.deviceName)
            pdf = printout(*target);
    }
    try {
        // The engine's printout is cut to the span of the pages asked for.
        if (!choice->pages.empty())
            pdf = platform::pdf::pageRange(pdf, choice->pages.front().first, choice->pages.back().second);
    } catch (const platform::pdf::PdfError& error) {
        throw AutomationError(PrinterError, u"Nothing to print: " + fromUtf8(error.what()));
    }
    if (target)
        send(*target, pdf, choice->copies, choice->twoSided);
    else
        platform::fs::writeBytesAtomically(platform::fs::toPath(choice->pdfFile), pdf);
}

void BrowserView::preview()
{
    waitUntilLoaded();
    typePendingKeys();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(printerPage(platform::spool::currentPrinter()));
    QPrintPreviewDialog dialog(&printer, m_view);
    const PrintedPageSource source = printedSource();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, source](QPrinter* target) {
        const QPageLayout sheet = target->pageLayout();
        const QPageLayout layout
            = printedPageLayout(sheet.pageSize(), sheet.orientation(), platform::store::readPageSetup());
        try {
            paintPdf(printPageToPdf(*m_view->page(), layout, platform::store::readPageSetup(), source), *target);
        } catch (const std::exception&) {
            // The preview stays empty; printing reports the failure.
        }
    });
    dialog.exec();
}

void BrowserView::pageSetup()
{
    typePendingKeys();
    runBrowserPageSetupDialog(m_view, m_landscape);
}

QWidget* createBrowserWidget(forms::Control& control, QWidget* parent)
{
    auto* holder = dynamic_cast<browser::WebBrowserControl*>(control.delegate());
    auto* browser = holder ? dynamic_cast<BrowserView*>(&holder->browser()) : nullptr;
    if (!browser || !browser->view())
        return nullptr;
    browser->view()->setParent(parent);
    return browser->view();
}

void installBrowserView()
{
    browser::setWebBrowserFactory([] { return std::make_unique<BrowserView>(); });
}

}  // namespace vm::frontend::qt
