#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QVariant>

#include "platform/store/PageSetupValues.h"

class QPrinter;
class QWebEnginePage;

namespace vm::frontend::qt {

/// What the header and footer codes of a printed page name.
struct PrintedPageSource {
    QString title;  // &w
    QString url;  // &u
};

/// The value of `script` run in `page`, in a world of its own apart from the page's
/// scripts; an empty value when the engine does not answer. Runs the event loop.
QVariant runInPage(QWebEnginePage& page, const QString& script);

/// The printout's page: the paper in its orientation, the body within the page setup's
/// margins (inches from the paper's edge).
QPageLayout printedPageLayout(
    const QPageSize& paper, QPageLayout::Orientation orientation, const platform::store::PageSetup& setup);

/// A PDF of `pageCount` pages of `layout`'s paper holding only the header, expanded for
/// each page, in the top margin and the footer in the bottom one (left, centred and right
/// parts), as text.
QByteArray headerFooterPages(
    const QPageLayout& layout, int pageCount, const platform::store::PageSetup& setup, const PrintedPageSource& source);

/// The page the engine shows, printed to PDF as the engine lays it out for print on
/// `layout` (its zoom on screen plays no part), with the header and footer on every page.
/// Content wider than the printable width (a line that cannot wrap) is scaled down to fit.
/// Waits for the engine, running the event loop. Throws std::runtime_error when the engine
/// prints nothing.
QByteArray printPageToPdf(QWebEnginePage& page, const QPageLayout& layout, const platform::store::PageSetup& setup,
    const PrintedPageSource& source);

/// Paints a PDF onto `printer`, one page of it per sheet, as images at the printer's
/// resolution (for the print preview). False when the printer cannot be painted on.
bool paintPdf(const QByteArray& pdf, QPrinter& printer);

}  // namespace vm::frontend::qt
