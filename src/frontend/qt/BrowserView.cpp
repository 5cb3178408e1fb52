#include "frontend/qt/BrowserView.h"

#include <array>
#include <filesystem>

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "browser/PageText.h"
#include "frontend/qt/BrowserPageSetupDialog.h"
#include "frontend/qt/BrowserPrinting.h"
#include "frontend/qt/HtmlTableRepair.h"
#include "frontend/qt/PrinterDevice.h"
#include "frontend/qt/QtText.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/spool/Backend.h"
#include "platform/store/PageSetupValues.h"

namespace vm::frontend::qt {

using namespace automation;
using browser::BrowserCommand;

namespace {

// The pages write colours as "rgb( r, g, b)", which browsers take but Qt's HTML reader
// does not: it would show a black page. The same colours in "#rrggbb" form.
QString withHexColours(QString html)
{
    static const QRegularExpression rgb(
        QStringLiteral("rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)"));
    QString result;
    qsizetype last = 0;
    auto matches = rgb.globalMatch(html);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += QStringView(html).mid(last, match.capturedStart() - last);
        result += QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).name();
        last = match.capturedEnd();
    }
    result += QStringView(html).mid(last);
    return result;
}

// Qt's HTML reader takes "<link ...>" for an element with content, and as its content is
// not shown, nothing after it was (a report's stylesheet link comes first). Browsers take
// it as having none: the same with its end tag.
QString withLinksClosed(const QString& html)
{
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    auto matches = link.globalMatch(html);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += QStringView(html).mid(last, match.capturedEnd() - last);
        if (!match.capturedView().endsWith(u"/>"))
            result += u"</link>";
        last = match.capturedEnd();
    }
    result += QStringView(html).mid(last);
    return result;
}

// The reports write "&nbsp" without its ";" in places, which browsers read as a blank
// and Qt's reader shows as the letters.
QString withEntitiesEnded(QString html)
{
    static const QRegularExpression bareNbsp(QStringLiteral("&nbsp(?!;)"));
    return html.replace(bareNbsp, QStringLiteral("&nbsp;"));
}

constexpr int PrinterError = 482;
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

QString errorPage(std::u16string_view location)
{
    return QStringLiteral("<html><body><h3>The page cannot be displayed</h3><p>%1</p></body></html>")
        .arg(toQString(location).toHtmlEscaped());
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

}  // namespace

BrowserView::BrowserView()
    : m_view(new QTextBrowser)
{
    m_view->setOpenLinks(false);
    m_baseFontSize = m_view->font().pointSizeF();
    connect(m_view, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl page = QUrl::fromLocalFile(toQString(platform::fs::fromPath(localPath(m_location))));
        const QUrl target = page.resolved(link);
        navigate(toU16(target.isLocalFile() ? target.toLocalFile() : target.toString()));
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
    if (events())
        events()->beforeNavigate(path);
    m_location = path;
    const std::filesystem::path file = localPath(path);
    std::error_code error;
    QString html = errorPage(path);
    if (std::filesystem::is_regular_file(file, error)) {
        html = repairHtmlTables(withLinksClosed(
            withEntitiesEnded(withHexColours(toQString(browser::decodePage(platform::fs::readBytes(file)))))));
        m_view->setSearchPaths({ toQString(platform::fs::fromPath(file.parent_path())) });
    }
    m_view->setHtml(html);
    m_view->setContextMenuPolicy(html.contains(QStringLiteral("oncontextmenu='return false'"), Qt::CaseInsensitive)
            ? Qt::NoContextMenu
            : Qt::DefaultContextMenu);
    if (events())
        events()->documentComplete(path);
}

void BrowserView::execWB(BrowserCommand command, browser::CommandOption, const Variant& input, Variant* output)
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
    case BrowserCommand::Print: printCopy(); break;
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
    QFont font = m_view->font();
    font.setPointSizeF(m_baseFontSize * ZoomFactors[static_cast<size_t>(step)]);
    m_view->setFont(font);
}

void BrowserView::printCopy()
{
    const QString title = m_view->documentTitle().isEmpty() ? toQString(m_location) : m_view->documentTitle();
    auto device = PrinterDevice::open(platform::spool::currentPrinter(), toU16(title));
    if (!device)
        throw AutomationError(PrinterError, u"No printer to print on");
    if (m_landscape)
        device->printer().setPageOrientation(QPageLayout::Landscape);
    if (!printDocument(
            *m_view->document(), device->printer(), platform::store::readPageSetup(), { title, toQString(m_location) }))
        throw AutomationError(PrinterError, u"The page could not be printed on " + device->deviceName());
    std::u16string reason;
    if (!device->publish(reason))
        throw AutomationError(PrinterError, reason);
}

void BrowserView::preview()
{
    typePendingKeys();
    QPrinter printer(QPrinter::HighResolution);
    const auto settings = platform::spool::backend()
                              .readSettings(platform::spool::currentPrinter())
                              .value_or(platform::spool::PrinterSettings {});
    platform::spool::PrinterSettings portrait = settings;
    portrait.orientation = platform::spool::OrientationPortrait;
    const auto page = platform::spool::pageSizeTwips(portrait);
    printer.setPageSize(
        QPageSize(QSizeF(page.width / 20.0, page.height / 20.0), QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(m_landscape || settings.orientation == platform::spool::OrientationLandscape
            ? QPageLayout::Landscape
            : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, m_view);
    const QString title = m_view->documentTitle();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, title](QPrinter* target) {
        printDocument(*m_view->document(), *target, platform::store::readPageSetup(), { title, toQString(m_location) });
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
