#pragma once

#include <QScrollArea>

#include "escp/PageDescription.h"
#include "viewer/FrmReport.h"

namespace vm::frontend::qt {

/// The report window's paper view: while the window's "Paper view" box is checked, the
/// shown page as the printer engine prints it (with the settings the pages before it
/// leave), fitted to the width of the page's place and scrolled when longer, over the
/// rich-text view, which keeps the keys. sync() follows the model: the box, the page
/// shown and the place of the page view.
class PaperView : public QScrollArea {
public:
    PaperView(viewer::FrmReport& report, QWidget* pageView, QWidget* parent);

    void sync();

private:
    class Sheet;

    viewer::FrmReport& m_report;
    QWidget* m_pageView;
    Sheet* m_sheet;
    int32_t m_shownPage = -1;
};

}  // namespace vm::frontend::qt
