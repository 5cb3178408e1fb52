#include "frontend/qt/PaperView.h"

#include <QPainter>
#include <QScrollBar>

#include "frontend/qt/PaperPainter.h"

namespace vm::frontend::qt {

// The paper itself: white, as tall as the width asks of the form's proportions.
class PaperView::Sheet : public QWidget {
public:
    using QWidget::QWidget;

    void setPage(escp::Page page)
    {
        m_page = std::move(page);
        fitWidth(width());
        update();
    }
    void fitWidth(int width)
    {
        const double ratio = m_page.width > 0 ? static_cast<double>(m_page.height) / m_page.width : 11.0 / 8.0;
        setFixedSize(width, std::max(1, static_cast<int>(width * ratio)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.fillRect(rect(), Qt::white);
        paintPaperPage(painter, m_page, QRectF(rect()));
    }

private:
    escp::Page m_page;
};

PaperView::PaperView(viewer::FrmReport& report, QWidget* pageView, QWidget* parent)
    : QScrollArea(parent)
    , m_report(report)
    , m_pageView(pageView)
    , m_sheet(new Sheet)
{
    setWidget(m_sheet);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The keys stay with the page view, whose paging keys turn the pages shown here too.
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void PaperView::sync()
{
    const bool wanted = m_report.control(u"ChPaper").value() != 0 && m_report.pageCount() > 0;
    if (!wanted) {
        hide();
        m_shownPage = -1;
        return;
    }
    setGeometry(m_pageView->geometry());
    const int width = std::max(1, m_pageView->width() - verticalScrollBar()->sizeHint().width() - 2 * frameWidth());
    if (m_shownPage != m_report.CurrentPage || m_sheet->width() != width) {
        m_shownPage = m_report.CurrentPage;
        escp::Page form = m_report.paperForm(m_shownPage);
        m_sheet->fitWidth(width);
        m_sheet->setPage(std::move(form));
    }
    if (!isVisible()) {
        show();
        m_pageView->setFocus();
    }
    raise();
}

}  // namespace vm::frontend::qt
