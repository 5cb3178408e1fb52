#pragma once

#include <QString>

#include "platform/store/PageSetupValues.h"

class QPrinter;
class QTextDocument;

namespace vm::frontend::qt {

/// What the header and footer codes of a printed page name.
struct PrintedPageSource {
    QString title;  // &w
    QString url;  // &u
};

/// Prints `document` on `printer` as the browser prints a page: paper from the
/// printer, the body within the page setup's margins (inches from the paper's edge),
/// page breaks of the page honoured, the header expanded into the top margin and the
/// footer into the bottom one (left, centred and right parts). False when the printer
/// cannot be painted on.
bool printDocument(const QTextDocument& document, QPrinter& printer, const platform::store::PageSetup& setup,
    const PrintedPageSource& source);

}  // namespace vm::frontend::qt
