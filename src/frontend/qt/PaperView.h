#pragma once

#include <QScrollArea>

#include "escp/PageDescription.h"
#include "viewer/FrmReport.h"

namespace vm::frontend::qt {

/// The report window's paper view: while the window's "Paper view" box is checked, the
/// shown page as the printer engine prints it (with the settings the pages before it
/// leave), a white sheet with its outline on the desk, over the rich-text view, which
/// keeps the focus and the paging keys. It opens fitted to the width of the page's place
/// and zooms: Ctrl+plus and Ctrl+minus (or Ctrl with the wheel) in steps, Ctrl+0 the
/// whole sheet at once, Ctrl+1 the width again. Ctrl+A selects the sheet's text and
/// Ctrl+C copies it. sync() follows the model: the box, the page shown and the place of
/// the page view.
class PaperView : public QScrollArea {
public:
    PaperView(viewer::FrmReport& report, QWidget* pageView, QWidget* parent);

    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Sheet;

    /// How the sheet is sized: to the width of the view times `zoom`, or whole.
    struct Fit {
        bool whole = false;
        double zoom = 1;
    };

    bool handleKey(const QKeyEvent& key);
    void zoomBy(int steps);
    void setFit(Fit fit);
    void resizeSheet();

    viewer::FrmReport& m_report;
    QWidget* m_pageView;
    Sheet* m_sheet;
    int32_t m_shownPage = -1;
    Fit m_fit;
};

}  // namespace vm::frontend::qt
