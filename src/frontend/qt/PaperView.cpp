#include "frontend/qt/PaperView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "frontend/qt/PaperPainter.h"
#include "frontend/qt/QtText.h"
#include "viewer/PaperForms.h"

namespace vm::frontend::qt {

namespace {

constexpr int DeskMargin = 12;  // pixels of desk around the sheet
constexpr int ShadowOffset = 3;
constexpr double ZoomStep = 1.25;
constexpr double SmallestZoom = 0.25;
constexpr double LargestZoom = 8;
constexpr int WheelStep = 120;  // angle delta of one notch

double formRatio(const escp::Page& page)
{
    return page.width > 0 && page.height > 0 ? static_cast<double>(page.height) / page.width : 11.0 / 8.0;
}

}  // namespace

// The desk with the sheet on it: white, outlined, as tall as its width asks of the form's
// proportions; its text highlighted while selected.
class PaperView::Sheet : public QWidget {
public:
    using QWidget::QWidget;

    const escp::Page& page() const { return m_page; }
    void setPage(escp::Page page)
    {
        m_page = std::move(page);
        m_selected = false;
        update();
    }
    void setSheetWidth(int width)
    {
        const int height = std::max(1, static_cast<int>(std::lround(width * formRatio(m_page))));
        setFixedSize(width + 2 * DeskMargin, height + 2 * DeskMargin);
    }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRectF sheet = QRectF(rect()).adjusted(DeskMargin, DeskMargin, -DeskMargin, -DeskMargin);
        painter.fillRect(sheet.translated(ShadowOffset, ShadowOffset), palette().color(QPalette::Shadow));
        painter.fillRect(sheet, Qt::white);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawRect(sheet.adjusted(-0.5, -0.5, 0.5, 0.5));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPaperPage(painter, m_page, sheet);
        if (m_selected)
            paintSelection(painter, sheet);
    }

private:
    void paintSelection(QPainter& painter, const QRectF& sheet)
    {
        if (m_page.width <= 0)
            return;
        const double scale = sheet.width() / m_page.width;
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlpha(90);
        for (const escp::TextRun& run : m_page.runs) {
            const QRectF cell(sheet.left() + run.x * scale, sheet.top() + run.y * scale,
                static_cast<double>(run.advance) * static_cast<double>(run.text.size()) * scale, run.height * scale);
            painter.fillRect(cell, highlight);
        }
    }

    escp::Page m_page;
    bool m_selected = false;
};

PaperView::PaperView(viewer::FrmReport& report, QWidget* pageView, QWidget* parent)
    : QScrollArea(parent)
    , m_report(report)
    , m_pageView(pageView)
    , m_sheet(new Sheet)
{
    setWidget(m_sheet);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The keys stay with the page view, whose paging keys turn the pages shown here too;
    // the zoom and copy keys are taken from it while the sheet is shown.
    setFocusPolicy(Qt::NoFocus);
    m_pageView->installEventFilter(this);
    viewport()->installEventFilter(this);
    hide();
}

void PaperView::sync()
{
    const bool wanted = m_report.control(u"ChPaper").value() != 0 && m_report.pageCount() > 0;
    if (!wanted) {
        // The paging keys go on working on the page view, whichever view was chosen.
        if (isVisible()) {
            hide();
            m_pageView->setFocus();
        }
        m_shownPage = -1;
        return;
    }
    if (geometry() != m_pageView->geometry())
        setGeometry(m_pageView->geometry());
    if (m_shownPage != m_report.CurrentPage) {
        m_shownPage = m_report.CurrentPage;
        m_sheet->setPage(m_report.paperForm(m_shownPage));
    }
    resizeSheet();
    if (!isVisible()) {
        show();
        m_pageView->setFocus();
    }
    raise();
}

// The sheet's width for the place the view has now: the place's width times the zoom, or
// as wide as lets the whole sheet show.
void PaperView::resizeSheet()
{
    const QSize place
        = m_pageView->size() - QSize(2 * frameWidth() + 2 * DeskMargin, 2 * frameWidth() + 2 * DeskMargin);
    const int bar = verticalScrollBar()->sizeHint().width();
    const double ratio = formRatio(m_sheet->page());
    double width
        = m_fit.whole ? std::min<double>(place.width(), place.height() / ratio) : (place.width() - bar) * m_fit.zoom;
    width = std::max(width, 16.0);
    if (m_sheet->width() != static_cast<int>(width) + 2 * DeskMargin)
        m_sheet->setSheetWidth(static_cast<int>(width));
}

void PaperView::setFit(Fit fit)
{
    m_fit = fit;
    resizeSheet();
}

void PaperView::zoomBy(int steps)
{
    const double zoom = (m_fit.whole ? 1.0 : m_fit.zoom) * std::pow(ZoomStep, steps);
    setFit({ false, std::clamp(zoom, SmallestZoom, LargestZoom) });
}

bool PaperView::handleKey(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(1); return true;
    case Qt::Key_Minus: zoomBy(-1); return true;
    case Qt::Key_0: setFit({ true, 1 }); return true;
    case Qt::Key_1: setFit({ false, 1 }); return true;
    case Qt::Key_A: m_sheet->setSelected(true); return true;
    case Qt::Key_C:
        if (m_sheet->selected())
            QGuiApplication::clipboard()->setText(toQString(viewer::formText(m_sheet->page())));
        return true;
    default: return false;
    }
}

bool PaperView::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && watched == m_pageView && event->type() == QEvent::KeyPress
        && handleKey(static_cast<QKeyEvent&>(*event)))
        return true;
    if (watched == viewport() && event->type() == QEvent::Wheel) {
        const auto& wheel = static_cast<QWheelEvent&>(*event);
        if (wheel.modifiers() & Qt::ControlModifier) {
            zoomBy(wheel.angleDelta().y() / WheelStep);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace vm::frontend::qt
