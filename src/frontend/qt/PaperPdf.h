#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QPageSize>

#include "escp/Interpreter.h"

namespace vm::frontend::qt {

/// The paper the forms are printed on.
struct PaperOptions {
    std::optional<QPageSize> paper;  // none: each page is its form's own size
    bool landscape = false;
    bool fit = true;  // a form larger than the paper is scaled down, uniformly, to fit
    std::vector<std::pair<int, int>> pages;  // the forms to print, first to last from 1; empty: all
    bool wanted(int form) const;
};

/// The paper of the user's locale (LC_PAPER): Letter where it says so, else A4.
QPageSize localePaper();

/// Where a form goes on the paper, both in 1/360 inch: at the top, centred across, scaled
/// down when it is larger and `fit` is on.
QRectF formPlace(const QSizeF& paper, const QSizeF& form, bool fit);

/// Reads the printer data of `input` through the printer engine and writes each form as
/// one page of a PDF at `output`, streaming (pages are not kept). The PDF is written to a
/// temporary file renamed over `output` at the end, so a failure leaves an earlier file
/// as it was. `progress` hears the share of the input read, 0 to 1. Only the forms `paper`
/// wants are written. Returns the number of them; an empty input is one blank page (1),
/// and forms of which none is wanted give a blank page and 0.
/// Raises AutomationError (naming the file) when the input cannot be read or the output
/// cannot be written. Needs a QGuiApplication.
int writePaperPdf(const std::filesystem::path& input, const std::filesystem::path& output,
    const escp::InterpreterOptions& printer, const PaperOptions& paper,
    const std::function<void(double)>& progress = {});

/// Makes escp::savePaperPdf write through writePaperPdf, on the locale's paper, from now on.
void installPaperPdfWriter();

}  // namespace vm::frontend::qt
